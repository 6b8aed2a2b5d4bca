#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game in a real X server: start-up reveals the field, then it idles.
# Usage: startup.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
game=$(private_copy "$game" "$work/prog")

# The 61 cells: play area origin (112, 84), cell picture at 51c+234, 29r+15, middle (+30, +25).
spot=$(convert "$assets/empty.bmp" -format '%[hex:p{30,25}]' info:)
cells=()
for c in 1 2 3 4 5 6 7 8 9; do
  d=$((c < 5 ? 5 - c : c - 5))
  for r in $(seq $((d + 1)) 2 $((17 - d))); do
    cells+=("$((112 + 51 * c + 234 + 30)),$((84 + 29 * r + 15 + 25))=${spot:0:6}")
  done
done
[ ${#cells[@]} -eq 61 ] || fail "expected 61 cells, listed ${#cells[@]}"

start_x 1024x768x24
started=$(date +%s%N)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$game" 2>"$work/stderr" &
game_pid=$!
# The start-up sequence draws the field after nine ticks of 500 ms; slow builds take longer.
if ! "$xwait" 30000 pixel "${cells[@]}" 2>"$work/xwait"; then
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/stderr")"
  fail "not every cell shows the empty-cell picture: $(cat "$work/xwait")"
fi
echo "field shown $(ms_since "$started") ms after start"

# Outside the play area the window is black.
"$xwait" 0 pixel 5,5=000000 1019,763=000000 2>"$work/xwait" ||
  fail "the window around the play area is not black: $(cat "$work/xwait")"

# Idle: after start-up the game waits for input without using the processor.
before=$(cpu_ticks "$game_pid")
sleep 3
after=$(cpu_ticks "$game_pid")
echo "idle CPU over 3 s: $((after - before)) ticks"
[ $((after - before)) -le 5 ] || fail "the idle game used $((after - before)) ticks of CPU in 3 s"

# The start-up sound went to the audio device.
[ -s "$work/audio.raw" ] || fail "no sound was played at start-up"
cmp -s -n "$(stat -c %s "$work/audio.raw")" "$work/audio.raw" /dev/zero &&
  fail "the start-up sound was silent"

kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "startup: ok"
