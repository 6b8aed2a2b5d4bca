#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From the key that skips the intro to the board that takes a click, in a private Xvfb of
# 1024 x 768 with no window manager: the game is started RUNS times (15 unless given), Space
# is pressed 1.0 s after each start, and the time until all 61 empty cells are on the screen
# is taken. The cells are drawn by the same handler that clears Busy, just before, so once
# they show the board takes a click. Prints every run and the median, in ms.
# Usage: skip_intro.sh PATH/TO/calvorin PATH/TO/calvorin-xprobe [RUNS]
set -euo pipefail
source "$(dirname "$0")/../tools/xvfb.sh"
game=$(realpath "$1")
probe=$(realpath "$2")
runs=${3:-15}
assets="$(dirname "$0")/../assets"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The middle of every cell of the play area at (112, 84), as the empty cell shows it.
empty=$(convert "$assets/empty.bmp" -format '%[hex:p{30,25}]' info: | cut -c1-6)
cells=()
for c in 1 2 3 4 5 6 7 8 9; do
  d=$((c < 5 ? 5 - c : c - 5))
  for r in $(seq $((d + 1)) 2 $((17 - d))); do
    cells+=("$((112 + 51 * c + 234 + 30)),$((84 + 29 * r + 15 + 25))=$empty")
  done
done

start_xvfb 1024x768x24 "$work" -extension GLX || {
  echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
  exit 1
}
# A copy of its own, so that nothing it writes lands beside the build.
cp "$game" "$work/calvorin"
cd "$work"

times=()
for run in $(seq "$runs"); do
  started=$(date +%s%N)
  SDL_AUDIODRIVER=dummy ./calvorin 2>"$work/stderr" &
  game_pid=$!
  window=""
  for _ in $(seq 500); do
    window=$("$probe" window 2>/dev/null) && break
    sleep 0.01
  done
  [ -n "${window:-}" ] || {
    echo "run $run: no window: $(cat "$work/stderr")" >&2
    exit 1
  }
  left=$((1000 - ($(date +%s%N) - started) / 1000000))
  [ $left -le 0 ] || sleep "$(awk -v ms=$left 'BEGIN { print ms / 1000 }')"
  ms=$("$probe" press "$window" space 3000 "${cells[@]}") || {
    echo "run $run: the board did not come after the key: $(cat "$work/stderr")" >&2
    exit 1
  }
  echo "run $run: $ms ms"
  times+=("$ms")
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
done
median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{ v[NR] = $1 } END {
  print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "median over $runs runs: $median ms from the key to the board"
