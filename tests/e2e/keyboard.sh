#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game by keyboard alone in the real window: the preview switched off by N, a game
# started by P, every cell reached with the arrow keys and filled with Enter until the field
# is full, the name panel answered with Enter, and the abort question answered No by Right
# and Enter. No mouse event is sent. The clear view is switched on by C along the way, and
# its file checked.
# Usage: keyboard.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
source "$(dirname "$0")/board.sh"
t0=$(date +%s%N)

mkdir -p "$work/prog"
cp "$game" "$work/prog/calvorin"
start_x 1024x768x24
cd "$work/prog"
SDL_AUDIODRIVER=dummy ./calvorin 2>"$work/stderr" &
game_pid=$!
await_field
# The preview off: every move scores, so the game ends with a name to enter.
key n
await_bytes calvorin.ini "1 0 1"

# ---- the cursor, followed as the game draws it ----
rim=$(hex cursor.bmp 30,1)
cursor_at() { seen "$(cell_x "$1" "$2"),$((oy + 29 * $2 + 15 + 1))=$rim"; }
col=5 row=9 shown=0
is_cell() { # COL ROW
  local d=$(($1 < 5 ? 5 - $1 : $1 - 5))
  [ "$1" -ge 1 ] && [ "$1" -le 9 ] && [ $((($1 + $2) % 2)) -eq 0 ] && [ "$2" -ge $((d + 1)) ] &&
    [ "$2" -le $((17 - d)) ]
}
# step KEY DC DR [DR2]: the key moves the cursor by (DC, DR), or by (DC, DR2) when that is no
# cell (the next column's lower neighbour); it stays when neither is. Keys that arrive while
# a move plays out are ignored by the game, so a key whose effect is not seen is sent again.
# False once the game has ended with the name panel.
step() {
  local c=$((col + $2)) r=$((row + $3)) tries=0
  if ! is_cell $c $r && [ -n "${4:-}" ]; then r=$((row + $4)); fi
  is_cell $c $r || { c=$col r=$row; }
  until key "$1" && "$xwait" 400 pixel "$(cell_x $c $r),$((oy + 29 * r + 15 + 1))=$rim" \
    >/dev/null 2>&1; do
    # The field filled by the computer's tiles: the name panel has the keys now.
    seen "$name_field" && return 1
    tries=$((tries + 1))
    [ $tries -lt 15 ] || fail "$1 did not bring the cursor to $c,$r"
  done
  col=$c row=$r
}
up() { step Up 0 -2; }
down() { step Down 0 2; }
right() { step Right 1 -1 1; }
left() { step Left -1 -1 1; }

# Enter on a free cell places the piece there; the cell then shows a tile. Sent again when
# the game was still busy with the last move and ignored it.
place_here() {
  local tries=0 middle
  middle="$(cell_x $col $row),$(cell_y $col $row)=$empty"
  while free "$col,$row" && ! seen "$name_field"; do
    key Return
    wait_for 1 sh -c '! "$1" 0 pixel "$2" 2>/dev/null' _ "$xwait" "$middle" || true
    tries=$((tries + 1))
    [ $tries -lt 15 ] || fail "Enter placed nothing on $col,$row"
  done
  return 0
}

key p
sleep 0.5
up || fail "no cursor" # the first arrow shows it, one cell above the middle
[ "$col,$row" = "5,7" ] || fail "the first Up went to $col,$row"
key c
wait_for 5 grep -qx "clear_view=1" calvorin.prefs || fail "C wrote no clear_view=1"
await_bytes calvorin.ini "1 0 1"

rounds=0
until seen "$name_field"; do
  rounds=$((rounds + 1))
  [ $rounds -le 20 ] || fail "the field never filled"
  # To the left column's top, then column by column: down the column, then right.
  while [ $col -gt 1 ]; do left || break 2; done
  for c in 1 2 3 4 5 6 7 8 9; do
    while is_cell $col $((row - 2)); do up || break 3; done
    while :; do
      place_here
      seen "$name_field" && break 3
      is_cell $col $((row + 2)) || break
      down || break 3
    done
    [ $c -eq 9 ] || right || break 2
  done
done
echo "field full by keys after $(ms_since "$t0") ms, $rounds rounds"
kill -0 "$game_pid" || fail "the program ended"
cursor_at $col $row && fail "the cursor still shows under the name panel"

# ---- the name: Enter takes what the field holds ----
key End $(printf 'BackSpace %.0s' $(seq 12))
xdotool type --delay 20 "Keys"
key Return
wait_for 5 grep -q $'^Keys\r' caltop.txt || fail "no name in caltop.txt: $(cat caltop.txt 2>&1)"

# ---- the abort question, answered No by Right and Enter ----
# In the clear view, Yes is white on a dark face.
yes_button="$((ox + 333 + 10)),$((oy + 326 + 22))=$(hex clearyes.bmp 10,22)"
key p
sleep 0.5
tries=0
until key Escape && "$xwait" 400 pixel "$panel" "$yes_button" 2>/dev/null; do
  tries=$((tries + 1))
  [ $tries -lt 10 ] || fail "Esc brought no abort question"
done
ring=$(hex ring.bmp 26,1)
no_ring="$((ox + 423 - 4 + 26)),$((oy + 326 - 4 + 1))=$ring"
key Right
what="the ring around No" await 2000 "$no_ring"
key Return
wait_for 3 sh -c '! "$1" 0 pixel "$2" 2>/dev/null' _ "$xwait" "$panel" ||
  fail "No by keys left the panel up"
# The game goes on: P asks again.
key p
what="the question again" await 3000 "$panel" "$yes_button"

quit_pid=$game_pid
key Return # Yes: the game ends
what="the end of the aborted game" await 3000 "$panel"
kill "$quit_pid"
wait "$quit_pid" 2>/dev/null || true
game_pid=""
echo "keyboard: ok in $(ms_since "$t0") ms"
