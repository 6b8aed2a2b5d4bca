#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started in the same moment as its window manager, as a session's autostart starts both,
# the game shows its field. openbox, starting, was seen to lose the request to map the
# window, and the game then hung before its first frame on a black screen. Three starts side
# by side, each with its own X server and openbox.
# Usage: with_the_window_manager.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3

# The middle cell of the field, as free: play area origin (112, 84), cell (5, 9).
spot="$((112 + 51 * 5 + 234 + 30)),$((84 + 29 * 9 + 15 + 25))=$(convert "$assets/empty.bmp" \
  -format '%[hex:p{30,25}]' info: | cut -c1-6)"

trial() { # N
  local dir=$work/$1
  mkdir -p "$dir"
  local prog
  prog=$(private_copy "$game" "$dir/prog")
  work=$dir start_x 1024x768x24
  local server=$xvfb_pid
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  local wm=$!
  SDL_AUDIODRIVER=dummy "$prog" 2>"$dir/stderr" &
  local pid=$!
  local status=0
  # A loaded two-core machine may be slow; a game whose ticks stop hangs.
  await_progress "$pid" 120 pixel "$spot" || status=1
  [ "$status" = 0 ] || kill -0 "$pid" 2>/dev/null || status=2
  # Where a hung game waits, for whoever mends it: each thread's kernel wait, the main
  # thread's system call, its stack where gdb is installed, and openbox's wait.
  if [ "$status" = 1 ]; then
    local task
    for task in /proc/"$pid"/task/*; do
      echo "thread ${task##*/}: $(cat "$task/comm" "$task/wchan" 2>/dev/null | tr '\n' ' ')"
    done >"$dir/hang"
    echo "main thread's system call: $(cat "/proc/$pid/task/$pid/syscall" 2>/dev/null)" >>"$dir/hang"
    echo "openbox: $(cat "/proc/$wm/wchan" 2>/dev/null || echo gone)" >>"$dir/hang"
    # An idle game sleeps too, once its field shows: somewhere else, when the window manager
    # framed the window instead of giving it the whole screen (seen under load).
    local window
    for window in $(xdotool search --pid "$pid" 2>/dev/null); do
      echo "window $window: $(xwininfo -id "$window" | awk '/Absolute|Width|Height/ {printf "%s ", $NF}')" \
        "$(xprop -id "$window" _NET_WM_STATE _MOTIF_WM_HINTS 2>/dev/null | tr '\n' ' ')"
    done >>"$dir/hang" 2>/dev/null || true
    if command -v gdb >/dev/null; then
      timeout 30 gdb -p "$pid" -batch -ex 'thread apply all bt 12' >>"$dir/hang" 2>&1 || true
    fi
  fi
  kill "$pid" "$wm" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$server" 2>/dev/null || true
  case $status in
    0) echo "start $1: the field shows" ;;
    1) fail "start $1: no field: $stalled: $last_seen; $(cat "$dir/stderr")$(printf '\n')$(cat "$dir/hang" 2>/dev/null)" ;;
    2) fail "start $1: the game ended: $(cat "$dir/stderr")" ;;
  esac
}

pids=()
for n in 1 2 3; do
  trial "$n" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=$((failed + 1)); done
[ "$failed" = 0 ] || fail "$failed of 3 starts showed no field"
echo "with_the_window_manager: ok"
