#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A new user's `make install DESTDIR=...` in a fresh clone, with nothing built before it: it
# builds all it lays out (the catalogs and the manual page in every language among them) and
# lays out every file the install test expects; then `make uninstall` leaves nothing behind.
# The clone holds what is committed. Exits 77 (skipped) where SOURCE_DIR is no git checkout.
# Usage: fresh_clone.sh SOURCE_DIR VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1
version=$2
app_id=$3
source "$(dirname "$0")/installed_files.sh"

if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null; then
  echo "SKIP: $source_dir is not a git checkout: no clone to make"
  exit 77
fi
git clone --quiet --no-hardlinks "$source_dir" "$work/clone" || fail "git clone failed"
stage="$work/stage"
# The build's own pace: two jobs, as many as ctest gives this test.
start=$(date +%s%N)
JOBS=2 make -C "$work/clone" --no-print-directory install DESTDIR="$stage" >"$work/install.log" 2>&1 ||
  fail "make install in a fresh clone failed: $(tail -n 30 "$work/install.log")"
echo "make install from a fresh clone: $(($(ms_since "$start") / 1000)) s"
check_installed "$stage" /usr/local "$app_id" "$version" "$work/clone/build/help.htm"
JOBS=2 make -C "$work/clone" --no-print-directory uninstall DESTDIR="$stage" >"$work/uninstall.log" 2>&1 ||
  fail "make uninstall failed: $(cat "$work/uninstall.log")"
left=$(find "$stage" -mindepth 1 2>/dev/null || true)
[ -z "$left" ] || fail "make uninstall left behind:$(printf '\n')$left"
echo "fresh_clone: ok"
