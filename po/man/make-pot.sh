#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the manual page's template for translators (po/man/calvorin.6.pot, or the file given)
# from data/calvorin.6.in. Run from anywhere; `make pot` runs it and then brings every
# po/man/LL.po up to date with it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$root/po/man/calvorin.6.pot}")
cd "$root"
rm -f "$out"
# File-only references, so that an edit of the page moves no line numbers in the catalogs.
po4a-updatepo --format man --master data/calvorin.6.in --master-charset UTF-8 --po "$out" \
  --package-name Calvorin --package-version 1.0.0 --copyright-holder "Calvorin developers" \
  --msgid-bugs-address calvorin@calvorin.example --porefs file 2>&1 |
  grep -v 'deprecated' || true
[ -s "$out" ]
