#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page in every language of po/LINGUAS: the template up to date with the English
# page, each po/man/LL.po translating every text of it (none fuzzy, msgfmt --check silent),
# and each page the build laid out read by groff without a warning.
# Usage: check_man_pages.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
bad() {
  echo "FAIL: $*" >&2
  failed=1
}
bash "$root/po/man/make-pot.sh" "$work/calvorin.6.pot"
# The template, less its creation date, as make pot would write it now.
strip_date() { grep -v '^"POT-Creation-Date:' "$1"; }
diff -u <(strip_date "$root/po/man/calvorin.6.pot") <(strip_date "$work/calvorin.6.pot") >"$work/pot.diff" ||
  bad "po/man/calvorin.6.pot is stale (make pot): $(head -c 2000 "$work/pot.diff")"
total=$(msgattrib --no-obsolete "$work/calvorin.6.pot" | grep -c '^msgid ' || true)
total=$((total - 1)) # the header
pages=("$build/data/calvorin.6")
for lang in $(grep -v '^#' "$root/po/LINGUAS"); do
  po="$root/po/man/$lang.po"
  [ -f "$po" ] || { bad "$lang: po/man/$lang.po is missing"; continue; }
  msgmerge --quiet --no-fuzzy-matching -o "$work/$lang.po" "$po" "$work/calvorin.6.pot"
  stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$work/$lang.po" 2>&1) ||
    bad "$lang: msgfmt --check: $stats"
  [ "$stats" = "$total translated messages." ] ||
    bad "$lang: $stats (the English page has $total texts)"
  pages+=("$build/data/man/$lang/calvorin.6")
done
for page in "${pages[@]}"; do
  [ -f "$page" ] || { bad "$page was not built"; continue; }
  grep -q '@PROJECT_VERSION@' "$page" && bad "$page: the version was not filled in"
  warnings=$(preconv -e UTF-8 "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || bad "$page: groff says: $warnings"
done
[ $failed -eq 0 ] && echo "${#pages[@]} manual pages, $total texts each"
exit $failed
