#!/usr/bin/env bash
# Every catalog of po/LINGUAS against the texts the sources mark today: each text translated
# and none fuzzy, and msgfmt --check (formats included) without a word to say; and the
# committed template the one the sources make (`make pot`). The placeholders of every message
# are compared by the Translations tests.
# Usage: check_catalogs.sh SOURCE_DIR
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$root/po/make-pot.sh" "$work/calvorin.pot"
# The committed template is the one the sources make today (its date aside).
if ! diff <(grep -v '^"POT-Creation-Date:' "$root/po/calvorin.pot") \
  <(grep -v '^"POT-Creation-Date:' "$work/calvorin.pot") >"$work/pot.diff"; then
  echo "FAIL: po/calvorin.pot is stale: run make pot" >&2
  head -20 "$work/pot.diff" >&2
  stale=1
fi
total=$(msgattrib --no-obsolete "$work/calvorin.pot" | grep -c '^msgid ' || true)
total=$((total - 1)) # the header
failed=0
bad() {
  echo "FAIL: $*" >&2
  failed=1
}
for lang in $(grep -v '^#' "$root/po/LINGUAS"); do
  po="$root/po/$lang.po"
  [ -f "$po" ] || { bad "$lang: po/$lang.po is missing"; continue; }
  msgmerge --quiet --no-fuzzy-matching -o "$work/$lang.po" "$po" "$work/calvorin.pot"
  stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$work/$lang.po" 2>&1) ||
    bad "$lang: msgfmt --check: $stats"
  [ "$stats" = "$total translated messages." ] ||
    bad "$lang: $stats (the sources mark $total texts)"
  warnings=$(LC_ALL=C msgfmt --check -o /dev/null "$po" 2>&1) || true
  [ -z "$warnings" ] || bad "$lang: msgfmt --check says: $warnings"
  echo "$lang: $stats"
done
[ -z "${stale:-}" ] || failed=1
exit $failed
