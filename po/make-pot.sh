#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the translators' template (po/calvorin.pot, or the file given) from the marked
# sources, the menu entry and the metadata. Run from anywhere; `make pot` runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/po/calvorin.pot}")
cd "$root"
xgettext --package-name=Calvorin --package-version=1.0.0 \
  --msgid-bugs-address=calvorin@calvorin.example --from-code=UTF-8 --language=C++ \
  --keyword=_ --keyword=N_ --add-comments=TRANSLATORS: --sort-by-file -o "$out" \
  main.cpp game/*.cpp game/*.h screen/*.cpp screen/*.h tools/assetgen/*.cpp
xgettext -j -o "$out" --language=Desktop --keyword=Name --keyword=GenericName \
  --keyword=Comment --keyword=Keywords data/calvorin.desktop.in
xgettext -j -o "$out" --its=/usr/share/gettext/its/metainfo.its data/calvorin.metainfo.xml.in
