#!/usr/bin/env bash
# The game ends cleanly when its display or its session goes away: the X server ends while
# it idles, SIGTERM or SIGINT arrives, or the X server ends just before or just after a
# SIGTERM. Each case is a race, so each runs several times; every run must end within 3 s.
# All runs go side by side, each on its own X server, so the test lasts about one start-up.
# Usage: session_end.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
rounds=${CALVORIN_E2E_ROUNDS:-3}
line="calvorin: the display went away"

# Ready: three cells, far apart, show the empty-cell picture (play area origin (112, 84) on
# a 1024 x 768 screen; cell picture at 51c+234, 29r+15; a spot inside it at (+30, +25)).
spot=$(convert "$assets/empty.bmp" -format '%[hex:p{30,25}]' info:)
ready=()
for cell in 1,5 5,9 9,13; do
  c=${cell%,*} r=${cell#*,}
  ready+=("$((112 + 51 * c + 234 + 30)),$((84 + 29 * r + 15 + 25))=${spot:0:6}")
done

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

# run CASE ROUND: one game on its own X server, ended the CASE way. Writes "ok ..." or the
# reason it failed to $work/CASE.ROUND/verdict.
run() {
  local kind=$1 round=$2 dir="$work/$1.$2"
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
  env --default-signal=INT SDL_AUDIODRIVER=dummy "$game" 2>"$dir/stderr" &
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
  local t0
  t0=$(ms)
  case $kind in
    x-idle) kill -"$xsig" "$xvfb_pid" ;;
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
  for _ in $(seq 150); do
    gone "$game_pid" && break
    sleep 0.02
  done
  local took=$(($(ms) - t0))
  if ! gone "$game_pid"; then
    local before after
    before=$(cpu_ticks "$game_pid")
    sleep 1
    after=$(cpu_ticks "$game_pid")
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
    x-idle:1 | term-then-x:1 | x-then-term:1)
      [ "$err" = "$line" ] || verdict "status 1, but stderr is not the one line: $err"
      ;;
    *) verdict "ended with status $rc: $err" ;;
  esac
  verdict "ok: X up in ${x_ms} ms, ready after ${ready_ms} ms, ended ${took} ms after the blow, status $rc, gone from ps"
}

kinds=(x-idle term int term-then-x x-then-term)
pids=()
for round in $(seq "$rounds"); do
  for kind in "${kinds[@]}"; do
    (run "$kind" "$round") 2>"$work/$kind.$round.log" &
    pids+=($!)
  done
done
for p in "${pids[@]}"; do wait "$p" || true; done
failed=0
for round in $(seq "$rounds"); do
  for kind in "${kinds[@]}"; do
    v=$(cat "$work/$kind.$round/verdict" 2>/dev/null || echo "no verdict")
    echo "$kind, round $round: $v"
    [[ $v == ok* ]] || failed=$((failed + 1))
  done
done
[ $failed -eq 0 ] || fail "$failed runs did not end cleanly"
echo "session_end: ok"
