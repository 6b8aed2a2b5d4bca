#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the translators' template (po/calvorin.pot, or the file given) from the marked
# sources, the menu entry and the metadata. Run from anywhere; `make pot` runs it and brings
# every catalog up to date with it. Locations name the file only, so an edit that moves a
# line leaves the template and the catalogs as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
final=$(realpath -m "${1:-$root/po/calvorin.pot}")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
cd "$root"
version=$(sed -n 's/^project(Calvorin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "make-pot.sh: no version in CMakeLists.txt" >&2; exit 1; }
common=(--add-location=file --sort-by-file)
xgettext --package-name=Calvorin --package-version="$version" \
  --copyright-holder="the Calvorin developers" \
  --msgid-bugs-address=calvorin@calvorin.example --from-code=UTF-8 --language=C++ \
  --keyword=_ --keyword=N_ --add-comments=TRANSLATORS: "${common[@]}" -o "$out" \
  main.cpp game/*.cpp game/*.h platform/*.cpp records/*.cpp records/*.h screen/*.cpp screen/*.h \
  art/*.cpp media/*.cpp tools/assetgen/*.cpp
# The installer's words, written as C++ for xgettext.
xgettext -j --from-code=UTF-8 --language=C++ --keyword=N_ --add-comments=TRANSLATORS: \
  "${common[@]}" -o "$out" cmake/windows/installer_words.txt
xgettext -j "${common[@]}" -o "$out" --language=Desktop --keyword=Name --keyword=GenericName \
  --keyword=Comment --keyword=Keywords data/calvorin.desktop.in
xgettext -j "${common[@]}" -o "$out" --its=/usr/share/gettext/its/metainfo.its \
  data/calvorin.metainfo.xml.in
# The header names the project, not xgettext's placeholders.
sed -i -e '1s/.*/# Translators'"'"' template of Calvorin./' \
  -e '2s/.*/# Copyright (C) the Calvorin developers./' \
  -e '3s/PACKAGE package/Calvorin package/' -e '4d' \
  -e 's/charset=CHARSET/charset=UTF-8/' \
  -e "s/^\"Project-Id-Version: .*/\"Project-Id-Version: Calvorin $version\\\\n\"/" \
  -e 's/^"Report-Msgid-Bugs-To: .*/"Report-Msgid-Bugs-To: calvorin@calvorin.example\\n"/' "$out"
# A template whose texts did not change keeps its date, so a run of make pot changes nothing.
if [ -f "$final" ] && diff -q <(grep -v '^"POT-Creation-Date:' "$final") \
  <(grep -v '^"POT-Creation-Date:' "$out") >/dev/null; then
  exit 0
fi
cp "$out" "$final"
