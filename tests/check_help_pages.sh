#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every translated help page keeps the English page's shape: the same sections (their ids, in
# order), the same links between them, as many rows in each table and the same blocks for one
# system alone (<!--linux--> or <!--windows--> to <!--end-->), so that a link from the game
# (More Games opens #more-games) and a reader's eye find the same place in each.
# Given a Linux tree, its pages (laid out by cmake/help_pages.cmake) hold Linux's blocks alone.
# Usage: check_help_pages.sh SOURCE_DIR [LINUX_BUILD_DIR]
set -euo pipefail
root=$1 built=${2:-}
# One line per id, per link to a section and per table (its row count), in page order.
shape() {
  awk '
    { line = $0
      while (match(line, /(id="[^"]*"|href="#[^"]*"|<table|<tr|<\/table>|<!--(linux|windows|end)-->)/)) {
        token = substr(line, RSTART, RLENGTH)
        line = substr(line, RSTART + RLENGTH)
        if (token == "<table") rows = 0
        else if (token == "<tr") rows++
        else if (token == "</table>") print "table of " rows " rows"
        else print token
      } }' "$1"
}
failed=0
english=$(shape "$root/help.htm")
pages=0
for lang in $(grep -v '^#' "$root/po/LINGUAS"); do
  page="$root/help.$lang.htm"
  [ -f "$page" ] || { echo "FAIL: $lang: help.$lang.htm is missing" >&2; failed=1; continue; }
  pages=$((pages + 1))
  if ! diff <(echo "$english") <(shape "$page") >/dev/null; then
    echo "FAIL: help.$lang.htm differs in shape from help.htm (< English, > help.$lang.htm):" >&2
    diff <(echo "$english") <(shape "$page") >&2 || true
    failed=1
  fi
  grep -q "<html lang=\"${lang/_/-}\"" "$page" ||
    { echo "FAIL: help.$lang.htm does not say lang=\"${lang/_/-}\"" >&2; failed=1; }
done
[ "$pages" -gt 0 ] || { echo "FAIL: no translated help page" >&2; failed=1; }
if [ -n "$built" ]; then
  for page in "$built"/help*.htm; do
    if grep -qE '%APPDATA%|calvorin\.exe|<!--(linux|windows|end)-->' "$page" ||
      ! grep -q '~/\.config/calvorin/' "$page"; then
      echo "FAIL: ${page##*/} in the tree keeps Windows' words or the marks" >&2
      failed=1
    fi
  done
fi
echo "$(echo "$english" | grep -c 'id=') sections and $(echo "$english" | grep -c '^table') tables in each of $pages pages"
exit $failed
