#!/usr/bin/env bash
# Every translated help page keeps the English page's shape: the same sections (their ids, in
# order), the same links between them, and as many rows in each table, so that a link from
# the game (More Games opens #more-games) and a reader's eye find the same place in each.
# Usage: check_help_pages.sh SOURCE_DIR
set -euo pipefail
root=$1
# One line per id, per link to a section and per table (its row count), in page order.
shape() {
  awk '
    { line = $0
      while (match(line, /(id="[^"]*"|href="#[^"]*"|<table|<tr|<\/table>)/)) {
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
echo "$(echo "$english" | grep -c 'id=') sections and $(echo "$english" | grep -c '^table') tables in each of $pages pages"
exit $failed
