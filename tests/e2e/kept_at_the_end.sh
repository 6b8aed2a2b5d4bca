#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What waits is kept however the program ends: a score in the name panel through SIGKILL,
# shown again with its name at the next start and filed once; a score whose table another
# copy holds locked between its read and its rename (stopped there), filed once that copy is
# resumed or killed, the window answering meanwhile; the move under way when SIGTERM (and
# SIGHUP) comes, in the file before the process ends; the move under way when the X server
# goes, played out without it and kept; and a second copy that says it keeps nothing, then
# takes the file over once the first is killed, setting the first's game aside. The flows
# run side by side, each on its own X server.
# Usage: kept_at_the_end.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR LAST_CELL_GAME
# LAST_CELL_GAME is a saved game whose one free cell is the middle one, where no line forms.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
last_cell=$4

ox=112 oy=84 # the play area's origin on a 1024 x 768 screen
hex() { convert "$assets/$1" -format "%[hex:p{$2}]" info: | cut -c1-6; }
empty=$(hex empty.bmp 30,25)
cell_x() { echo $((ox + 51 * $1 + 234 + 30)); }
cell_y() { echo $((oy + 29 * $2 + 15 + 25)); }
cell() { echo "$(cell_x "$1" "$2"),$(cell_y "$1" "$2")=$empty"; }
taken() { echo "$(cell_x "$1" "$2"),$(cell_y "$1" "$2")!=$empty"; }
name_field="$((ox + 290 + 220)),$((oy + 299 + 8))=5e0000"

# copy DIR: the game in its own folder; sound and animation off, the preview on.
copy() {
  mkdir -p "$1"
  ln -f "$game" "$1/calvorin" 2>/dev/null || cp "$game" "$1/calvorin"
  printf '\0\1\0' >"$1/calvorin.ini"
}
# start DIR: the game in DIR on the current display; sets game_pid.
start() {
  SDL_AUDIODRIVER=dummy "$1/calvorin" 2>>"$1/stderr" &
  game_pid=$!
  pids+=("$game_pid")
}
# ready SPOT...: the field shows these spots within 30 s (a key skips the intro).
ready() {
  local deadline=$(($(date +%s) + 30))
  until "$xwait" 0 pixel "$@" 2>/dev/null; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the field never showed: $(cat "$dir/stderr" 2>/dev/null)"
    xdotool key shift 2>/dev/null || true
    sleep 0.1
  done
}
value() { sed -n "s/^$1 //p" "$2" 2>/dev/null; }
gone_within_ms() { # MS PID
  local t0
  t0=$(date +%s%N)
  while kill -0 "$2" 2>/dev/null && [ -z "$(awk '$3 == "Z"' "/proc/$2/stat" 2>/dev/null)" ]; do
    [ "$(ms_since "$t0")" -lt "$1" ] || return 1
    sleep 0.01
  done
}
# table DIR: the table's names and scores on one line, "Zed 9 - 0 ...".
table() { tr -d '\r' <"$1/caltop.txt" 2>/dev/null | head -n10 | paste -sd' '; }
name_count() { head -n5 "$1/caltop.txt" 2>/dev/null | tr -d '\r' | grep -cx -- "$2" || true; }
no_leftovers() { [ -z "$(find "$1" -name '.*.tmp')" ]; }

# ---- 1. SIGKILL with a name typed in the name panel ----
flow_name_panel() {
  dir=$work/name && copy "$dir"
  cp "$last_cell" "$dir/calvorin.game"
  start_x 1024x768x24 && servers+=("$xvfb_pid")
  start "$dir"
  ready "$(cell 5 9)" "$(taken 5 7)"
  "$xwait" 0 pixel "$(cell 5 9)" || fail "the last cell is not free"
  click_until_taken "$(cell 5 9)" >/dev/null || fail "the last cell took no piece"
  "$xwait" 5000 pixel "$name_field" || fail "no name panel at Game Over"
  wait_for 5 grep -q '^game named' "$dir/calvorin.game" || fail "the score does not wait on disk"
  xdotool type --delay 30 "Zed"
  wait_for 5 grep -qx 'game named 5a6564' "$dir/calvorin.game" ||
    fail "the name typed is not on disk: $(grep '^game' "$dir/calvorin.game")"
  kill -9 "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  [ ! -e "$dir/caltop.txt" ] || fail "the score was filed before its name was entered"
  start "$dir"
  "$xwait" 30000 pixel "$name_field" >/dev/null || fail "no name panel after the restart: $(cat "$dir/stderr")"
  xdotool key Return
  wait_for 5 test -s "$dir/caltop.txt" || fail "Enter filed nothing"
  [ "$(table "$dir")" = "Zed - - - - 9 0 0 0 0" ] || fail "the table is $(table "$dir")"
  wait_for 5 test ! -e "$dir/calvorin.game" || fail "the file still holds the score"
  kill -9 "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  start "$dir"
  ready "$(cell 5 9)"
  [ "$(name_count "$dir" Zed)" = 1 ] || fail "filed more than once: $(table "$dir")"
  kill -9 "$game_pid"
  echo "SIGKILL at the name panel: shown again with the name typed, filed once"
}

# ---- 2. Another copy holds the records' lock between its read and its rename ----
# holder DIR: takes DIR's lock, reads the table, stops itself; resumed, it saves the table it
# read with Ben's 90 entered (a new file renamed over the old one). Sets holder_pid.
holder() {
  flock "$1" sh -c 'cat "$0/caltop.txt" >/dev/null 2>&1; kill -STOP $$
    printf "Ben\r\n-\r\n-\r\n-\r\n-\r\n90\r\n0\r\n0\r\n0\r\n0\r\n754\r\n" >"$0/.ben.tmp"
    mv "$0/.ben.tmp" "$0/caltop.txt"' "$1" &
  holder_pid=$!
  pids+=("$holder_pid")
  wait_for 5 sh -c 'ps -o stat= -p "$(pgrep -P "$1")" 2>/dev/null | grep -q "^T"' _ \
    "$holder_pid" || fail "the holder did not stop with the lock"
}
lock_flow() { # resume|kill
  dir=$work/$1 && copy "$dir"
  cp "$last_cell" "$dir/calvorin.game"
  start_x 1024x768x24 && servers+=("$xvfb_pid")
  start "$dir"
  ready "$(cell 5 9)" "$(taken 5 7)"
  holder "$dir"
  click_until_taken "$(cell 5 9)" >/dev/null || fail "the last cell took no piece"
  "$xwait" 5000 pixel "$name_field" || fail "no name panel at Game Over"
  xdotool type --delay 30 "Ann"
  sleep 0.2 # the last letter reaches the field
  xdotool key Return
  wait_for 5 grep -q "the score waits" "$dir/stderr" || fail "no word of the wait: $(cat "$dir/stderr")"
  [ "$(grep -c "the score waits" "$dir/stderr")" = 1 ] || fail "the wait said more than once"
  # The window answers: P starts a new game at once, its field empty where the last one was full.
  local t0
  t0=$(date +%s%N)
  xdotool key p
  "$xwait" 3000 pixel "$(cell 5 7)" >/dev/null || fail "P did nothing"
  local took
  took=$(ms_since "$t0")
  # A window held by the wait for the lock would not answer until the holder lets go; the
  # bound allows for a machine loaded with other tests (365 ms seen there).
  [ "$took" -lt 1500 ] || fail "a key took $took ms while the score waited"
  [ ! -e "$dir/caltop.txt" ] || fail "the table was written without the lock: $(table "$dir")"
  grep -q '^entry 9 416e6e$' "$dir/calvorin.game" || fail "the waiting score is not on disk"
  local child
  child=$(pgrep -P "$holder_pid")
  if [ "$1" = resume ]; then
    kill -CONT "$child"
  else
    kill -9 "$child" "$holder_pid"
  fi
  wait "$holder_pid" 2>/dev/null || true
  if [ "$1" = resume ]; then
    wait_for 5 sh -c '[ "$(tr -d "\r" <"$1/caltop.txt" | head -n10 | paste -sd" ")" = "Ben Ann - - - 90 9 0 0 0" ]' \
      _ "$dir" || fail "both entries are not in the table: $(table "$dir")"
  else
    wait_for 5 sh -c '[ "$(tr -d "\r" <"$1/caltop.txt" | head -n10 | paste -sd" ")" = "Ann - - - - 9 0 0 0 0" ]' \
      _ "$dir" || fail "the entry is not in the table: $(table "$dir")"
  fi
  wait_for 5 sh -c 'grep -q "^game" "$1/calvorin.game" && ! grep -q "^entry" "$1/calvorin.game"' _ "$dir" ||
    fail "the entry still waits"
  wait_for 5 sh -c '[ "$(sed -n "s/^pieces //p" "$1")" = 0 ]' _ "$dir/calvorin.game" || fail "the new game is not kept: $(ls -a "$dir"; cat "$dir/stderr")"
  kill -9 "$game_pid"
  echo "the lock held by a stopped copy, then $1: the window answered in $took ms, no entry lost"
}
flow_lock_resumed() { lock_flow resume; }
flow_lock_killed() { lock_flow kill; }

# ---- 3. An end signal during a move that clears a line at level 8 ----
# Four of the current piece's colour (1) around the free cell (5, 11), two above it and two
# up its left diagonal: a click there clears five, and with sound on the move lasts over a
# second (the flash, then the praise's clip). Level 8 after 200 pieces.
level8() {
  local field="" i
  for i in $(seq 0 60); do
    case $i in 14 | 22 | 29 | 30) field+=1 ;; *) field+=. ;; esac
  done
  {
    echo "calvorin.game 1"
    echo "field $field"
    echo "queue 1 4 6 6"
    echo "score 9"
    echo "level 8"
    echo "pieces 200"
    sed -n '/^generator /p' "$last_cell"
  } | with_check
}
signal_flow() { # the signals, as kill's names: TERM or TERM,HUP
  dir=$work/signals && copy "$dir"
  printf '\1\1\0' >"$dir/calvorin.ini" # sound on: the move's pauses are long
  start_x 1024x768x24 && servers+=("$xvfb_pid")
  local ms sig
  for ms in 0 50 150 300; do
    level8 >"$dir/calvorin.game"
    start "$dir"
    ready "$(cell 5 11)" "$(taken 5 7)" "$(taken 5 9)"
    local t0 x=$(cell_x 5 11) y=$(cell_y 5 11) watch
    # Counted from the tile placed on screen: the click has reached the game. The tile shows
    # only until its line clears, so the watch is looking before the click: one started after
    # it was seen to come too late on a loaded machine.
    "$xwait" 5000 pixel "$(taken 5 11)" >/dev/null &
    watch=$!
    sleep 0.5
    xdotool mousemove "$x" "$y" click 1
    wait "$watch" || fail "the click placed no tile"
    sleep "$(printf '0.%03d' "$ms")"
    t0=$(date +%s%N)
    for sig in ${1//,/ }; do kill -"$sig" "$game_pid"; done
    gone_within_ms 1000 "$game_pid" || fail "$1 $ms ms after the click: alive after 1 s"
    local took status=0
    took=$(ms_since "$t0")
    wait "$game_pid" 2>/dev/null || status=$?
    [ "$(value pieces "$dir/calvorin.game")" = 201 ] && [ "$(value score "$dir/calvorin.game")" = 29 ] ||
      fail "$1 $ms ms after the click: the move is not kept (pieces $(value pieces "$dir/calvorin.game"), exit $status after $took ms)"
    no_leftovers "$dir" || fail "$1 $ms ms after the click: a temporary file was left"
    echo "$1 $ms ms after a clearing click: the move kept, ended in $took ms (status $status)"
  done
}
# ---- 3b. The X server killed in the middle of a clearing move ----
flow_display() {
  dir=$work/lost && copy "$dir"
  printf '\1\1\0' >"$dir/calvorin.ini" # sound on: the move's pauses are long
  local ms
  for ms in 50 150 400; do
    start_x 1024x768x24 && servers+=("$xvfb_pid")
    level8 >"$dir/calvorin.game"
    start "$dir"
    ready "$(cell 5 11)" "$(taken 5 7)" "$(taken 5 9)"
    local t0 x=$(cell_x 5 11) y=$(cell_y 5 11) watch
    "$xwait" 5000 pixel "$(taken 5 11)" >/dev/null &
    watch=$!
    sleep 0.5
    xdotool mousemove "$x" "$y" click 1
    wait "$watch" || fail "the click placed no tile"
    sleep "$(printf '0.%03d' "$ms")"
    t0=$(date +%s%N)
    kill "$xvfb_pid"
    gone_within_ms 2000 "$game_pid" || fail "the display gone $ms ms after the click: alive after 2 s"
    local took status=0
    took=$(ms_since "$t0")
    wait "$game_pid" 2>/dev/null || status=$?
    wait "$xvfb_pid" 2>/dev/null || true
    [ "$status" = 1 ] || fail "the display gone $ms ms after the click: exit $status, not 1"
    [ "$(value pieces "$dir/calvorin.game")" = 201 ] && [ "$(value score "$dir/calvorin.game")" = 29 ] ||
      fail "the display gone $ms ms after the click: the move is not kept (pieces $(value pieces "$dir/calvorin.game"), score $(value score "$dir/calvorin.game")): $(cat "$dir/stderr")"
    no_leftovers "$dir" || fail "the display gone $ms ms after the click: a temporary file was left"
    echo "the display gone $ms ms after a clearing click: the move played out and kept, ended in $took ms"
  done
}
flow_term() { signal_flow TERM; }
flow_term_hup() { signal_flow TERM,HUP; }

# ---- 4. Two copies: the second says it keeps nothing, then takes the file over ----
flow_two_copies() {
  dir=$work/shared && copy "$dir"
  start_x 1024x768x24 && servers+=("$xvfb_pid")
  local one=$DISPLAY
  start "$dir"
  local first=$game_pid
  ready "$(cell 5 9)"
  xdotool key p
  wait_for 10 test -s "$dir/calvorin.game" || fail "the first copy kept no game"
  start_x 1024x768x24 && servers+=("$xvfb_pid")
  local two=$DISPLAY
  start "$dir"
  ready "$(cell 5 9)"
  wait_for 5 grep -qx "calvorin: This game is not kept: another Calvorin is running" "$dir/stderr" ||
    fail "the second copy said nothing: $(cat "$dir/stderr")"
  xdotool key p
  sleep 0.6 # the new game drops its first tile, then takes clicks
  local spots=() c
  for c in 5,9 3,7 7,11 1,5 9,13; do spots+=("$(cell "${c%,*}" "${c#*,}")"); done
  click_until_taken "${spots[@]}" >/dev/null || fail "the second copy placed no piece"
  sleep 0.5
  [ "$(value pieces "$dir/calvorin.game")" = 0 ] || fail "the second copy wrote the first's file"
  DISPLAY=$one kill -9 "$first"
  gone_within_ms 2000 "$first" || fail "the first copy did not end"
  local placed
  placed=$(click_until_taken "${spots[@]}") || fail "the second copy placed no second piece"
  wait_for 5 sh -c '[ "$(sed -n "s/^pieces //p" "$1")" = 2 ]' _ "$dir/calvorin.game" ||
    fail "the second copy did not take the file over: pieces $(value pieces "$dir/calvorin.game")"
  # The first copy's game is not replaced: it lies beside, to be played on later.
  [ "$(value pieces "$dir/calvorin.game.1")" = 0 ] ||
    fail "the first copy's game was not set aside: $(ls "$dir")"
  grep -q "set aside as $dir/calvorin.game.1" "$dir/stderr" || fail "the second copy did not say so"
  kill -9 "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  start "$dir"
  ready "${placed%%=*}!=$empty"
  kill -9 "$game_pid"
  echo "two copies: the second said so, took the file over when the first was killed, set the first's game aside, and its own came back"
}

base=$work
# CALVORIN_E2E_FLOWS="term two_copies" runs only those.
flows=(${CALVORIN_E2E_FLOWS:-name_panel lock_resumed lock_killed term term_hup display two_copies})
flow_pids=()
for flow in "${flows[@]}"; do
  (
    work="$base/$flow"
    mkdir -p "$work"
    servers=() pids=()
    trap 'kill -9 "${pids[@]}" 2>/dev/null || true; kill "${servers[@]}" 2>/dev/null || true' EXIT
    "flow_$flow"
  ) >"$base/$flow.log" 2>&1 &
  flow_pids+=($!)
done
failed=0
for i in "${!flows[@]}"; do
  wait "${flow_pids[$i]}" || failed=$((failed + 1))
  cat "$base/${flows[$i]}.log"
done
[ $failed -eq 0 ] || fail "$failed of the flows failed"
echo "kept_at_the_end: ok"
