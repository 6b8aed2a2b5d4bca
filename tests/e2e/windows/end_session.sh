#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end of a Windows session (wineboot --end-session sends the query and the end of the
# session to every window, as Windows does at logoff) with a score waiting in the name panel:
# the score is in the table with the name typed so far, and the program has ended.
# Usage: end_session.sh ZIP WINE_RUN TEMPLATE_PREFIX XWAIT ASSETS_DIR none|openbox
source "$(dirname "$0")/../lib.sh"
zip=$1 wine_run=$2 template=$3 xwait=$4 assets=$5 wm=$6
source "$(dirname "$0")/../board.sh"
source "$(dirname "$0")/wine.sh"
t0=$(date +%s%N)

scratch_prefix
folder=$(unzip_portable "$zip" "$work/copy")
start_x 1024x768x24
wm_pid=""
[ "$wm" = openbox ] && start_openbox "$work"
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; WINEPREFIX=$work/wineprefix wineserver -k 2>/dev/null || true; cleanup' EXIT

start_windows_game "$folder"
for tries in $(seq 40); do
  "$xwait" 1000 pixel "$(cell_x 1 5),$(cell_y 1 5)=$empty" 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/stderr")"
  key space
done
# The preview off: each move scores, so the aborted game has a score for the table.
first_key n "$folder/calvorin.ini" "1 0 1"
ask_abort
key Return
what="the name panel after the abort" await 3000 "$name_field"
key End $(printf 'BackSpace %.0s' $(seq 12))
xdotool type --delay 20 "Ses"
sleep 0.3
[ ! -s "$folder/caltop.txt" ] || ! grep -q '^Ses' "$folder/caltop.txt" || fail "the name was kept before the session ended"

wineboot --end-session >/dev/null 2>&1 || true
wait_for 10 sh -c "! kill -0 $game_pid 2>/dev/null" || fail "the game was still running 10 s after the end of the session"
game_pid=""
wait_for 5 grep -q "^Ses"$'\r' "$folder/caltop.txt" ||
  fail "the waiting score is not in the table: $(od -c "$folder/caltop.txt" 2>&1 | head -3)"
check_caltop "$folder/caltop.txt" Ses
echo "end_session ($wm): ok in $(ms_since "$t0") ms"
