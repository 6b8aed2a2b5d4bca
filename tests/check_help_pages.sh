#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every translated help page keeps the English page's shape: the same sections (their ids, in
# order), the same links between them, and as many rows in each table, so that a link from
# the game (More Games opens #more-games) and a reader's eye find the same place in each.
# The pages say the same things from one list of facts: a row or paragraph that states a fact
# of the game carries it in data-fact (the same in every page, in the same place), and a row's
# own words agree with it: its numbers are the fact's num= values, and the keys every layout
# names alike (<kbd> of a Latin capital, F11 or an arrow) the fact's kbd= values.
# The same blocks for one system alone (<!--linux--> or <!--windows--> to <!--end-->) stand
# in each page; given a Linux tree, its pages (laid out by cmake/help_pages.cmake) hold
# Linux's blocks alone.
# Usage: check_help_pages.sh SOURCE_DIR [LINUX_BUILD_DIR]
set -euo pipefail
root=$1 built=${2:-}
# One line per id, per link to a section, per fact and per table (its row count), in page
# order.
shape() {
  awk '
    { line = $0
      while (match(line, /(id="[^"]*"|href="#[^"]*"|data-fact="[^"]*"|<table|<tr|<\/table>|<!--(linux|windows|end)-->)/)) {
        token = substr(line, RSTART, RLENGTH)
        line = substr(line, RSTART + RLENGTH)
        if (token == "<table") rows = 0
        else if (token == "<tr") rows++
        else if (token == "</table>") print "table of " rows " rows"
        else print token
      } }' "$1"
}
# One line per row whose words disagree with its fact.
disagreements() {
  awk '
    function sorted(set,   n, i, j, k, t, out, keys) {
      n = 0
      for (k in set) keys[++n] = k
      for (i = 2; i <= n; i++)
        for (j = i; j > 1 && keys[j - 1] > keys[j]; j--) { t = keys[j]; keys[j] = keys[j - 1]; keys[j - 1] = t }
      out = ""
      for (i = 1; i <= n; i++) out = out (i > 1 ? " " : "") keys[i]
      return out
    }
    { doc = doc $0 "\n" }
    END {
      while (match(doc, /<tr data-fact="[^"]*">/)) {
        fact = substr(doc, RSTART + 15, RLENGTH - 17)
        doc = substr(doc, RSTART + RLENGTH)
        row = substr(doc, 1, index(doc, "</tr>") - 1)
        split("", want_num); split("", want_kbd); split("", has_num); split("", has_kbd)
        n = split(fact, tokens, " ")
        for (i = 1; i <= n; i++) {
          if (tokens[i] ~ /^num=/) want_num[substr(tokens[i], 5) + 0] = 1
          if (tokens[i] ~ /^kbd=/) want_kbd[substr(tokens[i], 5)] = 1
        }
        rest = row
        while (match(rest, /<kbd>[^<]*<\/kbd>/)) {
          key = substr(rest, RSTART + 5, RLENGTH - 11)
          rest = substr(rest, RSTART + RLENGTH)
          if (key ~ /^(F[0-9]+|[A-Z]|&larr;|&rarr;)$/) has_kbd[key] = 1
        }
        text = row
        gsub(/<kbd>[^<]*<\/kbd>/, " ", text)  # F11 and Pos1 are keys, not numbers
        gsub(/<[^>]*>/, " ", text)
        gsub(/&[#A-Za-z0-9]+;/, " ", text)
        gsub(/[A-Za-z]+[0-9]+/, " ", text)  # and so are they in the text
        while (match(text, /[0-9]+/)) {
          has_num[substr(text, RSTART, RLENGTH) + 0] = 1
          text = substr(text, RSTART + RLENGTH)
        }
        if (sorted(want_num) != sorted(has_num))
          print "the row of \"" fact "\" says the numbers \"" sorted(has_num) "\", not \"" sorted(want_num) "\""
        if (sorted(want_kbd) != sorted(has_kbd))
          print "the row of \"" fact "\" names the keys \"" sorted(has_kbd) "\", not \"" sorted(want_kbd) "\""
      }
    }' "$1"
}
failed=0
english=$(shape "$root/help.htm")
[ "$(echo "$english" | grep -c '^data-fact=')" -ge 20 ] ||
  { echo "FAIL: help.htm states too few facts (data-fact)" >&2; failed=1; }
for page in "$root/help.htm" "$root"/help.*.htm; do
  said=$(disagreements "$page")
  [ -z "$said" ] || { echo "FAIL: $(basename "$page"): $said" >&2; failed=1; }
done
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
echo "$(echo "$english" | grep -c 'id=') sections, $(echo "$english" | grep -c '^table') tables and" \
  "$(echo "$english" | grep -c '^data-fact=') facts in each of $pages pages"
exit $failed
