#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The intro skipped in the real window: a key the game gives no meaning, 1.0 s after the
# start, shows the field at once; P then starts a game and a click places a piece. Left
# alone (a Shift pressed by itself does not count), the field comes with the ninth tick,
# 4.5 s after the start.
# Usage: skip_intro.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
source "$(dirname "$0")/board.sh"

intro="$((ox + 250 + 150)),$((oy + 200 + 100))=$(hex intro.bmp 150,100)"
field=()
for cell in 1,5 9,13 5,9 5,17; do
  field+=("$(cell_x "${cell%,*}" "${cell#*,}"),$(cell_y "${cell%,*}" "${cell#*,}")=$empty")
done

# A copy of its own, so that nothing it writes lands beside the build.
mkdir -p "$work/prog"
cp "$game" "$work/prog/calvorin"
start_x 1024x768x24
cd "$work/prog"

# launch: starts the game and waits for its intro; sets game_pid and started.
launch() {
  started=$(date +%s%N)
  SDL_AUDIODRIVER=dummy ./calvorin 2>"$work/stderr" &
  game_pid=$!
  what="the intro picture" await 10000 "$intro"
}
# at_ms MS: waits until MS milliseconds after the start.
at_ms() {
  local left=$(($1 - $(ms_since "$started")))
  [ $left -le 0 ] || sleep "$(awk -v ms=$left 'BEGIN { print ms / 1000 }')"
}
stop() {
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# ---- a key skips ----
launch
at_ms 1000
pressed=$(date +%s%N)
key F1
what="the field at once after the key" await 1000 "${field[@]}"
after_key=$(ms_since "$pressed")
since_start=$(ms_since "$started")
echo "field shown $after_key ms after the key, $since_start ms after the start"
[ "$since_start" -lt 3500 ] || fail "the field came only $since_start ms after the start"
seen "$intro" && fail "the intro picture still shows"
key p
sleep 0.6 # the new game drops its first tile, then takes clicks
spots=()
for cell in 5,9 3,7 7,11 1,5 9,13; do
  spots+=("$(cell_x "${cell%,*}" "${cell#*,}"),$(cell_y "${cell%,*}" "${cell#*,}")=$empty")
done
placed=$(click_until_taken "${spots[@]}") || fail "P started no game that took a click"
echo "a piece placed at $placed"
stop

# ---- left alone ----
rm -f calvorin.game # the game the first run kept would show on the field
launch
at_ms 1000
key Shift_L
at_ms 3500
seen "${field[0]}" && fail "the field came before the ninth tick"
seen "$intro" || fail "the intro picture went before the eighth tick"
what="the field at the ninth tick" await 10000 "${field[@]}"
shown=$(ms_since "$started")
echo "untouched, field shown $shown ms after the start"
[ "$shown" -ge 4500 ] || fail "the field came at $shown ms, before the ninth tick"
stop
echo "skip_intro: ok"
