#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Nothing is lost when a session ends with a score waiting in the name panel (SIGTERM and
# SIGHUP at once, as at logout; the X server going away; an X error), nothing is filed under
# a name the player never typed (each end signal and pairs of them at an untouched panel), nor
# when two copies of
# the game share a folder and both finish with a score for the table. The flows are
# independent and mostly wait on the game's pace: they run side by side, each on its own X
# server.
# Usage: nothing_lost.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR none|openbox
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
wm=$4

servers=()
pids=()
cleanup_all() {
  kill "${pids[@]}" 2>/dev/null || true
  kill "${servers[@]}" 2>/dev/null || true
  cleanup
}
trap cleanup_all EXIT

ox=112 oy=84 # the play area's origin on a 1024 x 768 screen
hex() { convert "$assets/$1" -format "%[hex:p{$2}]" info: | cut -c1-6; }
empty=$(hex empty.bmp 30,25)
cell_x() { echo $((ox + 51 * $1 + 234 + 30)); }
cell_y() { echo $((oy + 29 * $2 + 15 + 25)); }
panel="$((ox + 250 + 20)),$((oy + 210 + 100))=$(hex mesaj.bmp 20,100)"
yes_button="$((ox + 333 + 10)),$((oy + 326 + 22))=$(hex yes.bmp 10,22)"
name_field="$((ox + 290 + 220)),$((oy + 299 + 8))=5e0000"

# screen NAME: a private X server (with the window manager asked for); its display in
# $work/NAME.display.
screen() {
  mkdir -p "$work/$1"
  start_x 1024x768x24
  servers+=("$xvfb_pid")
  echo "$DISPLAY" >"$work/$1.display"
  if [ "$wm" = openbox ]; then
    start_openbox "$work/$1"
    pids+=("$wm_pid")
  fi
}

# copy DIR: the game in its own folder, all options off (the preview off: each move scores 2).
copy() {
  mkdir -p "$1"
  cp "$game" "$1/calvorin"
  printf '\0\0\0' >"$1/calvorin.ini"
}

# to_name_panel DIR NAME: on the current display, starts the game in DIR, places one piece,
# aborts the game with Esc and Enter (its 2 points make the empty table) and types NAME into
# the name panel. Sets game_pid.
to_name_panel() {
  SDL_AUDIODRIVER=dummy "$1/calvorin" 2>"$1/stderr" &
  game_pid=$!
  pids+=("$game_pid")
  what="the field after start-up" "$xwait" 10000 pixel \
    "$(cell_x 1 5),$(cell_y 1 5)=$empty" "$(cell_x 9 13),$(cell_y 9 13)=$empty" ||
    fail "the field never showed: $(cat "$1/stderr")"
  xdotool key p
  sleep 0.6 # the new game drops its first tile, then takes clicks
  local spots=() cell
  for cell in 5,9 3,7 7,11 1,5 9,13; do
    spots+=("$(cell_x "${cell%,*}" "${cell#*,}"),$(cell_y "${cell%,*}" "${cell#*,}")=$empty")
  done
  click_until_taken "${spots[@]}" >/dev/null || fail "no piece could be placed"
  local tries=0
  until xdotool key Escape && "$xwait" 400 pixel "$panel" "$yes_button" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -lt 10 ] || fail "Esc brought no abort question"
  done
  xdotool key Return
  "$xwait" 3000 pixel "$name_field" || fail "no name panel after the abort"
  [ -z "$2" ] || xdotool type --delay 20 "$2"
  sleep 0.2 # the last letter reaches the field
}

# ends_within MS PID: the process is gone within MS milliseconds.
ends_within() {
  local t0
  t0=$(date +%s%N)
  while kill -0 "$2" 2>/dev/null; do
    [ "$(ms_since "$t0")" -lt "$1" ] || return 1
    sleep 0.02
  done
}

# table_holds DIR NAME...: each NAME is one of the five names of DIR/caltop.txt, with a score.
table_holds() {
  local file=$1/caltop.txt name
  shift
  [ -s "$file" ] || fail "no caltop.txt in $1"
  for name in "$@"; do
    local place
    place=$(head -n5 "$file" | tr -d '\r' | grep -nx -- "$name" | head -n1 | cut -d: -f1)
    [ -n "$place" ] || fail "$name is not in the table: $(tr -d '\r' <"$file" | paste -sd' ')"
    local score
    score=$(sed -n "$((place + 5))p" "$file" | tr -d '\r')
    [ "$score" -gt 0 ] || fail "$name entered with the score '$score'"
  done
}

# ---- 1. SIGTERM and SIGHUP at once while the name panel is open ----
flow_logout() {
  screen term
  copy "$work/term"
  to_name_panel "$work/term" "Lee"
  kill -TERM "$game_pid"
  kill -HUP "$game_pid"
  ends_within 1000 "$game_pid" || fail "the game did not end within 1 s of SIGTERM and SIGHUP"
  table_holds "$work/term" "Lee"
  [ -z "$(find "$work/term" -name '*.tmp')" ] || fail "a temporary file was left behind"
  echo "SIGTERM and SIGHUP: the waiting score was saved"
}

# ---- 1b. Each end signal and a pair at a name panel the player never typed into ----
flow_untouched() {
  screen untouched
  local dir=$work/untouched
  copy "$dir"
  # The best player's name is what the panel offers: never filed unasked.
  printf 'Old1\r\nOld2\r\nOld3\r\n-\r\n-\r\n50\r\n20\r\n5\r\n0\r\n0\r\n1449\r\n' >"$dir/caltop.txt"
  cp "$dir/caltop.txt" "$work/old-table"
  to_name_panel "$dir" ""
  local sigs sig
  # (SIGINT stays ignored in a game started in the background by a script, as here.)
  for sigs in TERM HUP TERM,HUP HUP,TERM; do
    for sig in ${sigs//,/ }; do kill -"$sig" "$game_pid"; done
    ends_within 1000 "$game_pid" || fail "$sigs: the game did not end within 1 s"
    cmp -s "$dir/caltop.txt" "$work/old-table" ||
      fail "$sigs at an untouched panel filed the score: $(tr -d '\r' <"$dir/caltop.txt" | paste -sd' ')"
    grep -q '^game named ' "$dir/calvorin.game" || fail "$sigs: the score does not wait in calvorin.game"
    # The next start asks again.
    SDL_AUDIODRIVER=dummy "$dir/calvorin" 2>>"$dir/stderr" &
    game_pid=$!
    pids+=("$game_pid")
    wait_for 20 sh -c 'xdotool key shift 2>/dev/null; "$0" 0 pixel "$1" 2>/dev/null' "$xwait" "$name_field" ||
      fail "$sigs: no name panel at the next start: $(cat "$dir/stderr")"
    echo "$sigs at an untouched name panel: the table as it was, the panel again at the next start"
  done
  xdotool key --repeat 12 --delay 20 BackSpace # the offered name out of the field
  xdotool type --delay 20 "Ann"
  sleep 0.2
  xdotool key Return
  wait_for 5 sh -c 'head -n5 "$0" | tr -d "\r" | grep -qx Ann' "$dir/caltop.txt" || fail "Enter filed nothing"
  [ "$(head -n5 "$dir/caltop.txt" | tr -d '\r' | grep -cx Ann)" = 1 ] || fail "Ann filed more than once"
  kill -TERM "$game_pid"
  ends_within 1000 "$game_pid" || fail "the last run did not end"
  echo "the name typed at last is filed once"
}

# ---- 2. The X server goes away while the name panel is open ----
flow_lost() {
  screen lost
  copy "$work/lost"
  to_name_panel "$work/lost" "Dee"
  kill -TERM "$xvfb_pid"
  ends_within 1000 "$game_pid" || fail "the game did not end within 1 s of losing its display"
  grep -qx "calvorin: the display went away" "$work/lost/stderr" ||
    fail "no word of the lost display: $(cat "$work/lost/stderr")"
  table_holds "$work/lost" "Dee"
  echo "display lost: the waiting score was saved"
}

# ---- 3. An X error (another client destroys the game's window) with the panel open ----
flow_x_error() {
  screen xerror
  copy "$work/xerror"
  to_name_panel "$work/xerror" "Xi"
  "$xwait" 2000 destroy Calvorin || fail "no window to destroy"
  ends_within 1000 "$game_pid" || fail "the game did not end within 1 s of its X error"
  # Our line, and the server's own words on the next.
  [ "$(grep -c . "$work/xerror/stderr")" = 2 ] &&
    [ "$(sed -n 1p "$work/xerror/stderr" | grep -c "^calvorin: the display refused request [0-9]*$")" = 1 ] &&
    [ "$(sed -n 2p "$work/xerror/stderr" | grep -c "^calvorin: X: .")" = 1 ] ||
    fail "not our line and the server's about the X error: $(cat "$work/xerror/stderr")"
  table_holds "$work/xerror" "Xi"
  echo "X error: the waiting score was saved"
}

# ---- 4. Two copies in one folder, both started on an empty table, both finish ----
flow_two_copies() {
  copy "$work/shared"
  screen one
  to_name_panel "$work/shared" "Ann"
  first=$game_pid
  screen two
  to_name_panel "$work/shared" "Ben"
  second=$game_pid
  DISPLAY=$(cat "$work/one.display") xdotool key Return
  wait_for 5 test -s "$work/shared/caltop.txt" || fail "the first name was not saved"
  table_holds "$work/shared" "Ann"
  DISPLAY=$(cat "$work/two.display") xdotool key Return
  wait_for 5 sh -c 'head -n5 "$1" | tr -d "\r" | grep -qx Ben' _ "$work/shared/caltop.txt" ||
    fail "the second name was not saved"
  table_holds "$work/shared" "Ann" "Ben"
  kill -TERM "$first" "$second"
  echo "two copies: both entries kept"
}

# Each flow in a subshell of its own, in a folder of its own, cleaning up after itself.
base=$work
flows=(logout untouched lost x_error two_copies)
flow_pids=()
for flow in "${flows[@]}"; do
  (
    work="$base/$flow"
    mkdir -p "$work"
    servers=() pids=()
    trap 'kill "${pids[@]}" "${servers[@]}" 2>/dev/null || true' EXIT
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
