#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game ends cleanly when its display or its session goes away: the X server ends while
# it idles, in the pauses of a move or while the settings screen shows; SIGTERM or SIGINT
# arrives; or the X server ends just before or just after a SIGTERM. Each case is a race, so
# each runs several times; every run must end within 1 s of the blow.
# All runs start side by side, each on its own X server, so the test lasts about one
# start-up; then at most two at a time are ended and watched, so that the runs' own load
# does not make up the time they take to end.
# Usage: session_end.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
rounds=${CALVORIN_E2E_ROUNDS:-3}
line="calvorin: the display went away"
# Under the sanitizers: the leak checker's scan at exit is no part of the program's ending
# (other tests look for leaks), and on a busy machine it alone can take seconds.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Ready: three cells, far apart, show the empty-cell picture (play area origin (112, 84) on
# a 1024 x 768 screen; cell picture at 51c+234, 29r+15; a spot inside it at (+30, +25)).
spot=$(convert "$assets/empty.bmp" -format '%[hex:p{30,25}]' info:)
ready=()
for cell in 1,5 5,9 9,13; do
  c=${cell%,*} r=${cell#*,}
  ready+=("$((112 + 51 * c + 234 + 30)),$((84 + 29 * r + 15 + 25))=${spot:0:6}")
done
middle=(631 385)  # cell (5, 9)
# The settings screen covers the play area; a point of its picture.
settings_shown="$((112 + 400)),$((84 + 20))=$(convert "$assets/settings.bmp" -format '%[hex:p{400,20}]' info: | cut -c1-6)"

# state PID: the process's state letter, nothing once it is gone (builtins only: cheap)
state() {
  local _pid _comm s=""
  { read -r _pid _comm s _ <"/proc/$1/stat"; } 2>/dev/null || true
  echo "$s"
}
gone() {
  local s
  s=$(state "$1")
  [ -z "$s" ] || [ "$s" = Z ]
}
# ms: milliseconds of the wall clock
ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# run CASE ROUND SLOT: one game on its own X server, ended the CASE way once it holds the
# SLOT (0 or 1). Writes "ok ..." or the reason it failed to $work/CASE.ROUND/verdict.
base=$work
run() {
  local kind=$1 round=$2 slot=$3 dir="$work/$1.$2"
  mkdir -p "$dir"
  work=$dir  # start_x keeps its files here
  xvfb_pid="" game_pid=""
  trap 'kill -9 $game_pid $xvfb_pid 2>/dev/null || true' EXIT
  verdict() {
    echo "$*" >"$dir/verdict"
    exit 0
  }
  local began
  began=$(ms)
  start_x 1024x768x24
  local x_ms=$(($(ms) - began))
  # A background job starts with SIGINT ignored; a terminal's Ctrl+C is what is meant.
  local prog
  prog=$(private_copy "$game" "$dir/prog")
  env --default-signal=INT SDL_AUDIODRIVER=dummy "$prog" 2>"$dir/stderr" &
  game_pid=$!
  local started
  started=$(ms)
  "$xwait" 20000 pixel "${ready[@]}" 2>"$dir/xwait" ||
    verdict "the field was never ready: $(cat "$dir/xwait" "$dir/stderr")"
  local ready_ms=$(($(ms) - started))

  # The X server ends as at logout (TERM) or in a crash (KILL); the gap varies the race.
  local xsig gap
  xsig=$([ $((round % 2)) -eq 0 ] && echo KILL || echo TERM)
  gap=$(echo 0 0.005 0.03 | cut -d' ' -f$(((round - 1) % 3 + 1)))
  exec 9>"$base/slot.$slot"
  flock 9  # held until this run's verdict
  local t0
  t0=$(ms)
  case $kind in
    x-idle) kill -"$xsig" "$xvfb_pid" ;;
    x-move)
      # P starts a game; a click on a free cell starts a move once the game has started.
      # The tile on the cell shows the move has begun its pauses.
      xdotool key p
      local tries=0
      until "$xwait" 200 pixel "${middle[0]},${middle[1]}!=${spot:0:6}" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -le 25 ] || verdict "no move started"
        xdotool mousemove "${middle[@]}" click 1
      done
      sleep "$gap"
      t0=$(ms)
      kill -"$xsig" "$xvfb_pid"
      ;;
    x-settings)
      xdotool key t
      "$xwait" 5000 pixel "$settings_shown" 2>"$dir/xwait" ||
        verdict "T showed no settings screen: $(cat "$dir/xwait")"
      sleep "$gap"
      t0=$(ms)
      kill -"$xsig" "$xvfb_pid"
      ;;
    term) kill -TERM "$game_pid" ;;
    int) kill -INT "$game_pid" ;;
    # The second blow may find its target gone already.
    term-then-x)
      kill -TERM "$game_pid"
      sleep "$gap"
      kill -"$xsig" "$xvfb_pid" 2>/dev/null || true
      ;;
    x-then-term)
      kill -"$xsig" "$xvfb_pid"
      sleep "$gap"
      kill -TERM "$game_pid" 2>/dev/null || true
      ;;
  esac
  until gone "$game_pid" || [ "$(ms)" -ge $((t0 + 1000)) ]; do sleep 0.02; done
  local took=$(($(ms) - t0))
  if ! gone "$game_pid"; then
    local before after
    before=$(cpu_ticks "$game_pid" 2>/dev/null || echo 0)
    sleep 1
    after=$(cpu_ticks "$game_pid" 2>/dev/null || echo 0)
    verdict "still running after ${took} ms, using $((after - before)) ticks of CPU a second" \
      "(state $(state "$game_pid")): $(ps -o pid,stat,time,wchan:20,cmd -p "$game_pid" | tail -n1)"
  fi
  local rc=0 pid=$game_pid
  wait "$game_pid" || rc=$?
  game_pid=""
  [ -z "$(ps -o pid= -p "$pid")" ] || verdict "ps still lists the game after it ended"
  local err
  err=$(cat "$dir/stderr")
  case $kind:$rc in
    term:0 | int:0 | term-then-x:0 | x-then-term:0)
      [ -z "$err" ] || verdict "ended with status 0 but wrote: $err"
      ;;
    x-idle:1 | x-move:1 | x-settings:1 | term-then-x:1 | x-then-term:1)
      [ "$err" = "$line" ] || verdict "status 1, but stderr is not the one line: $err"
      ;;
    *) verdict "ended with status $rc: $err" ;;
  esac
  verdict "ok: X up in ${x_ms} ms, ready after ${ready_ms} ms, ended ${took} ms after the blow, status $rc, gone from ps"
}

kinds=(x-idle x-move x-settings term int term-then-x x-then-term)
pids=()
for round in $(seq "$rounds"); do
  for kind in "${kinds[@]}"; do
    (run "$kind" "$round" $((${#pids[@]} % 2))) 2>"$work/$kind.$round.log" &
    pids+=($!)
  done
done
for p in "${pids[@]}"; do wait "$p" || true; done
failed=0
for round in $(seq "$rounds"); do
  for kind in "${kinds[@]}"; do
    v=$(cat "$work/$kind.$round/verdict" 2>/dev/null ||
      echo "no verdict: $(tail -n 5 "$work/$kind.$round.log")")
    echo "$kind, round $round: $v"
    [[ $v == ok* ]] || failed=$((failed + 1))
  done
done
[ $failed -eq 0 ] || fail "$failed runs did not end cleanly"
echo "session_end: ok"
