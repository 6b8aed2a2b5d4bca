#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in progress outlives the program. Ended without a question (SIGKILL; with openbox,
# the window's close and the X server killed), the game starts again showing the same field,
# preview, score and level, and the next move plays on. Yes on the abort question removes its
# file, and so does Game Over once the name of its score is entered; a second copy started during a game neither takes the game nor
# touches its file.
# Usage: saved_game.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR LAST_CELL_GAME none|openbox
# LAST_CELL_GAME is a saved game whose one free cell is the middle one, where no line forms.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
last_cell=$4
wm=$5
shots=${CALVORIN_E2E_SHOTS:-}

servers=()
pids=()
cleanup_all() {
  kill -9 "${pids[@]}" 2>/dev/null || true
  kill "${servers[@]}" 2>/dev/null || true
  cleanup
}
trap cleanup_all EXIT

prog=$(private_copy "$game" "$work/prog")
# Sound and animation off. Alone, the preview on: the strip shows three pieces; under
# openbox, off: every move scores 2, so the score shown is not the start's 0.
if [ "$wm" = none ]; then printf '\0\1\0'; else printf '\0\0\0'; fi >"$work/prog/calvorin.ini"
file="$work/prog/calvorin.game"

ox=112 oy=84 # the play area's origin on a 1024 x 768 screen
hex() { convert "$assets/$1" -format "%[hex:p{$2}]" info: | cut -c1-6; }
empty=$(hex empty.bmp 30,25)
cell_x() { echo $((ox + 51 * $1 + 234 + 30)); }
cell_y() { echo $((oy + 29 * $2 + 15 + 25)); }
cell() { echo "$(cell_x "$1" "$2"),$(cell_y "$1" "$2")=$empty"; }
panel="$((ox + 250 + 20)),$((oy + 210 + 100))=$(hex mesaj.bmp 20,100)"
yes_button="$((ox + 333 + 10)),$((oy + 326 + 22))=$(hex yes.bmp 10,22)"
name_field="$((ox + 290 + 220)),$((oy + 299 + 8))=5e0000"
# Every cell of the field, as free.
all_cells=()
for c in 1 2 3 4 5 6 7 8 9; do
  d=$((c < 5 ? 5 - c : c - 5))
  for r in $(seq $((d + 1)) 2 $((17 - d))); do all_cells+=("$(cell "$c" "$r")"); done
done
# Where pieces go: the first of these still free, far apart so that no line forms.
targets=()
for rc in 5,9 3,7 7,11 1,5 9,13 4,12 6,6 2,10 8,8; do targets+=("$(cell "${rc%,*}" "${rc#*,}")"); done

# screen: a private X server, with the window manager asked for.
screen() {
  start_x 1024x768x24
  servers+=("$xvfb_pid")
  if [ "$wm" = openbox ]; then
    start_openbox "$work"
    pids+=("$wm_pid")
  fi
}
start_game() {
  SDL_AUDIODRIVER=dummy "$prog" 2>>"$work/stderr" &
  game_pid=$!
  pids+=("$game_pid")
}
gone_within() {
  wait_for "$1" sh -c "! kill -0 $2 2>/dev/null" || return 1
  wait "$2" 2>/dev/null || true
}
value() { sed -n "s/^$1 //p" "$file" 2>/dev/null; }
holds() { [ "$(value pieces)" = "$1" ]; }
# place N: places a piece, then waits until the file holds N pieces and the move's labels
# have gone.
place() {
  click_until_taken "${targets[@]}" >/dev/null || fail "no piece could be placed"
  wait_for 10 holds "$1" || fail "the file does not hold $1 pieces: $(value pieces)"
  sleep 1
}
# area PNG: the play area as the screen shows it.
area() { import -display "$DISPLAY" -window root -crop 800x600+$ox+$oy +repage "$1"; }
# same_area PNG: the screen shows the play area of PNG. The preview strip (60 x 212 at
# (125, 200)) is compared apart: a scroll leaves its tiles a pixel below the places where the
# start-up draws them.
differ() { compare -metric AE "$1" "$2" null: 2>&1; }
same_area() {
  area "$work/now.png"
  local f
  for f in "$1" "$work/now.png"; do
    convert "$f" -fill black -draw "rectangle 125,200 184,411" "$f.rest.png"
  done
  convert "$1" -crop 60x211+125+201 +repage "$work/strip-before.png"
  convert "$work/now.png" -crop 60x211+125+200 +repage "$work/strip-now.png"
  [ "$(differ "$1.rest.png" "$work/now.png.rest.png")" = 0 ] &&
    [ "$(differ "$work/strip-before.png" "$work/strip-now.png")" = 0 ]
}
# shows_again PNG WHAT: the restarted game shows the play area of PNG within 15 s.
shows_again() {
  wait_for 15 same_area "$1" || {
    [ -z "$shots" ] || cp "$1" "$shots/saved-game-before.png"
    [ -z "$shots" ] || cp "$work/now.png" "$shots/saved-game-after.png"
    fail "$2: the restarted game does not show the game left ($(differ "$1.rest.png" \
      "$work/now.png.rest.png") pixels differ beside the strip, $(differ "$work/strip-before.png" \
      "$work/strip-now.png") in it; stderr: $(cat "$work/stderr"))"
  }
  [ -z "$shots" ] || cp "$1" "$shots/saved-game-before.png"
  [ -z "$shots" ] || cp "$work/now.png" "$shots/saved-game-after.png"
}
fresh_field() {
  "$xwait" 15000 pixel "${all_cells[@]}" >/dev/null 2>&1 || fail "no empty field: $(cat "$work/stderr")"
}

if [ "$wm" = none ]; then
  # ---- SIGKILL in the middle of a game ----
  screen
  first_display=$DISPLAY
  start_game
  fresh_field
  xdotool key p
  wait_for 10 test -s "$file" || fail "the new game was not kept"
  for n in 1 2 3; do place $n; done
  area "$work/before.png"
  kill -9 "$game_pid"
  gone_within 3 "$game_pid" || fail "SIGKILL did not end the game"
  start_game
  shows_again "$work/before.png" "SIGKILL"
  place 4
  echo "SIGKILL: the same field, preview, score and level, and the game plays on"

  # ---- a second copy during the game ----
  cp "$file" "$work/kept"
  first=$game_pid
  screen
  start_game
  second=$game_pid
  fresh_field
  xdotool key p
  sleep 0.6
  click_until_taken "${targets[@]}" >/dev/null || fail "the second copy placed no piece"
  sleep 1
  kill -9 "$second"
  cmp -s "$work/kept" "$file" || fail "the second copy changed the first one's saved game"
  echo "a second copy: an empty field, and the first copy's game untouched"

  # ---- Yes on the abort question ----
  export DISPLAY=$first_display
  game_pid=$first
  xdotool key Escape
  "$xwait" 3000 pixel "$panel" "$yes_button" || fail "Esc brought no abort question"
  xdotool key Return
  # A score the computer's tiles made enters the empty table: it waits for its name.
  if "$xwait" 1500 pixel "$name_field" 2>/dev/null; then
    grep -q '^game named' "$file" || fail "the score after Yes does not wait in the file"
    xdotool key Return
  fi
  wait_for 5 test ! -e "$file" || fail "Yes left the saved game"
  kill -9 "$game_pid"
  echo "abort: Yes removed the saved game"

  # ---- Game Over ----
  cp "$last_cell" "$file"
  start_game
  "$xwait" 15000 pixel "$(cell 5 9)" "$(cell_x 5 7),$(cell_y 5 7)!=$empty" >/dev/null ||
    fail "the saved game with one free cell never showed: $(cat "$work/stderr")"
  sleep 0.3
  click_until_taken "$(cell 5 9)" >/dev/null || fail "the last cell took no piece"
  "$xwait" 3000 pixel "$panel" || fail "no end-of-game message"
  # Its score makes the empty table: it waits in the file until its name is entered.
  wait_for 5 grep -q '^game named' "$file" || fail "Game Over did not keep the score waiting"
  xdotool key Return
  wait_for 5 test ! -e "$file" || fail "the name entered left the saved game"
  echo "Game Over kept the score until its name was entered, then removed the saved game"
else
  # ---- the window's close (Alt+F4 under openbox) ----
  screen
  start_game
  fresh_field
  xdotool key p
  wait_for 10 test -s "$file" || fail "the new game was not kept"
  for n in 1 2; do place $n; done
  area "$work/before.png"
  xdotool key alt+F4
  gone_within 5 "$game_pid" || fail "the window's close did not end the game"
  start_game
  shows_again "$work/before.png" "window closed"
  place 3
  echo "window closed: the same field, preview, score and level, and the game plays on"

  # ---- the X server killed ----
  area "$work/before.png"
  kill -9 "$xvfb_pid"
  gone_within 5 "$game_pid" || fail "the game outlived its X server"
  screen
  start_game
  shows_again "$work/before.png" "X server killed"
  place 4
  echo "X server killed: the same field, preview, score and level, and the game plays on"
fi
echo "saved_game ($wm): ok"
