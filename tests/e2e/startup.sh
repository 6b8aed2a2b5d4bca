#!/usr/bin/env bash
# The real game in a real X server: start-up reveals the field, then it idles.
# Usage: startup.sh PATH/TO/calvorin ASSETS_DIR
source "$(dirname "$0")/lib.sh"
game=$1
assets=$2

start_x 1024x768x24
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$game" 2>"$work/stderr" &
game_pid=$!
sleep 5.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/stderr")"
screenshot "$work/shot.png"

# The 61 cells: play area origin (112, 84), cell picture at 51c+234, 29r+15, middle (+30, +25).
spot=$(convert "$assets/empty.bmp" -format '%[pixel:p{30,25}]' info:)
points=()
for c in 1 2 3 4 5 6 7 8 9; do
  d=$((c < 5 ? 5 - c : c - 5))
  for r in $(seq $((d + 1)) 2 $((17 - d))); do
    points+=("$((112 + 51 * c + 234 + 30)),$((84 + 29 * r + 15 + 25))")
  done
done
[ ${#points[@]} -eq 61 ] || fail "expected 61 cells, listed ${#points[@]}"
bad=0
while read -r seen; do
  [ "$seen" = "$spot" ] || bad=$((bad + 1))
done < <(pixels "$work/shot.png" "${points[@]}")
[ $bad -eq 0 ] || fail "$bad of 61 cells do not show the empty-cell picture ($spot)"

# Outside the play area the window is black.
[ "$(pixels "$work/shot.png" "5,5")" = "srgb(0,0,0)" ] || fail "the window around the play area is not black"

# Idle: after start-up the game waits for input without using the processor.
before=$(cpu_ticks "$game_pid")
sleep 3
after=$(cpu_ticks "$game_pid")
echo "idle CPU over 3 s: $((after - before)) ticks"
[ $((after - before)) -le 5 ] || fail "the idle game used $((after - before)) ticks of CPU in 3 s"

# The start-up sound went to the audio device.
[ -s "$work/audio.raw" ] || fail "no sound was played at start-up"
od -An -v -tx1 "$work/audio.raw" >"$work/audio.txt"
grep -qv '^\( 00\)*$' "$work/audio.txt" || fail "the start-up sound was silent"

kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "startup: ok"
