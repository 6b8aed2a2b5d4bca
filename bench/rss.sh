#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's resident memory at a scale, on a private Xvfb of its size with no window manager:
# each case starts the game with an empty cache folder (the first start, which draws the
# pictures at the scale and keeps them), then again with the cache it wrote (the start that
# reads them), and reads VmRSS once the board has shown for a while (WAIT seconds from the
# start, 8 unless given), then once more a while after T opened the settings screen.
# Prints one line a case and start, in MB (10^6 bytes).
# Usage: rss.sh PATH/TO/calvorin
# Environment: CASES ("1920x1080:1 1920x1080:1.8 3840x2160:3.6"), WAIT (8), RUNS (1: the
#              median of that many runs a figure).
set -euo pipefail
source "$(dirname "$0")/../tools/xvfb.sh"
game=$(realpath "$1")
cases=${CASES:-1920x1080:1 1920x1080:1.8 3840x2160:3.6}
wait_s=${WAIT:-8}
runs=${RUNS:-1}

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && { kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; }
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 * 1024 / 1e6 }' "/proc/$1/status"; }

# One start of the game at scale $1 with home $2: "board settings" RSS.
measure() {
  local scale=$1 home=$2 board settings closed
  HOME=$home XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config \
    XDG_DATA_HOME=$home/data SDL_AUDIODRIVER=dummy \
    "$game" --scale "$scale" >"$work/game.log" 2>&1 &
  game_pid=$!
  sleep "$wait_s"
  board=$(rss_mb "$game_pid")
  xdotool key t
  sleep 2
  settings=$(rss_mb "$game_pid")
  xdotool key Escape
  sleep 2
  closed=$(rss_mb "$game_pid")
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo "$board $settings $closed"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for c in $cases; do
  size=${c%%:*} scale=${c#*:}
  start_xvfb "${size}x24" "$work" || { echo "Xvfb did not start" >&2; exit 1; }
  first=() cached=()
  for _ in $(seq "$runs"); do
    home=$work/home
    rm -rf "$home"
    mkdir -p "$home"
    first+=("$(measure "$scale" "$home")")
    cached+=("$(measure "$scale" "$home")")
  done
  for kind in first cached; do
    declare -n all=$kind
    board=$(printf '%s\n' "${all[@]}" | cut -d' ' -f1 | median)
    settings=$(printf '%s\n' "${all[@]}" | cut -d' ' -f2 | median)
    closed=$(printf '%s\n' "${all[@]}" | cut -d' ' -f3 | median)
    printf '%-10s scale %-4s %-6s start: board %6s MB, settings open %6s MB, closed %6s MB\n' \
      "$size" "$scale" "$kind" "$board" "$settings" "$closed"
    unset -n all
  done
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
