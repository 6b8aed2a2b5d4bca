# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after lib.sh by end-to-end tests that play on a 1024 x 768 screen: where the cells,
# the panel and the name field are, and a player's steps (keys, clicks, an aborted game).
# Needs the variables xwait (calvorin-xwait) and assets (the assets/ folder).
set -euo pipefail
ox=112 oy=84
hex() { convert "$assets/$1" -format "%[hex:p{$2}]" info: | cut -c1-6; }
empty=$(hex empty.bmp 30,25)
panel="$((ox + 250 + 20)),$((oy + 210 + 100))=$(hex mesaj.bmp 20,100)"
yes_button="$((ox + 333 + 10)),$((oy + 326 + 22))=$(hex yes.bmp 10,22)"
name_field="$((ox + 290 + 220)),$((oy + 299 + 8))=5e0000"
cell_x() { echo $((ox + 51 * $1 + 234 + 30)); }
cell_y() { echo $((oy + 29 * $2 + 15 + 25)); }
cells=()
for c in 1 2 3 4 5 6 7 8 9; do
  d=$((c < 5 ? 5 - c : c - 5))
  for r in $(seq $((d + 1)) 2 $((17 - d))); do cells+=("$c,$r"); done
done

seen() { "$xwait" 0 pixel "$@" 2>/dev/null; }
await() { "$xwait" "$1" pixel "${@:2}" || fail "${what:-waiting}: not seen"; }
free() { seen "$(cell_x "${1%,*}" "${1#*,}"),$(cell_y "${1%,*}" "${1#*,}")=$empty"; }
key() { xdotool key "$@"; }
bytes() { od -An -v -tu1 "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
await_bytes() { # FILE "B B B": the file comes to hold these bytes
  wait_for 5 sh -c '[ "$(od -An -v -tu1 "$1" 2>/dev/null | tr -s " \n" "  " | sed "s/^ //; s/ $//")" = "$2" ]' \
    _ "$1" "$2" ||
    fail "$1 holds '$(bytes "$1" 2>/dev/null)', expected '$2'"
}
await_field() {
  what="the field after start-up" await 15000 \
    "$(cell_x 1 5),$(cell_y 1 5)=$empty" "$(cell_x 9 13),$(cell_y 9 13)=$empty"
}

# place CELL: clicks a free cell until it takes a tile (the game ignores a click while the
# previous move still plays out). The clicks come in bursts, 100 ms apart, so the next move
# starts soon after the last one ends without a process started for each look. False when
# the cell never takes a tile: a full field ends the game, and the name panel may cover the
# cell. Counts the moves in `moves`.
place() {
  local deadline=$(($(date +%s%N) + 2000000000))
  moves=$((${moves:-0} + 1))
  while free "$1"; do
    xdotool mousemove "$(cell_x "${1%,*}" "${1#*,}")" "$(cell_y "${1%,*}" "${1#*,}")" \
      click --repeat 3 --delay 100 1
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
  done
}

# ask_abort: P starts a game, three pieces are placed, Esc brings the abort question.
ask_abort() {
  key p
  local placed=0 cell tries=0
  for cell in 5,9 3,7 7,11 1,5 9,13 5,3; do
    [ $placed -lt 3 ] || break
    free "$cell" || continue
    place "$cell" || fail "the cell $cell took no piece"
    placed=$((placed + 1))
  done
  [ $placed -eq 3 ] || fail "could not find three free cells to click"
  # The last move may still be playing out, and keys wait for it; Esc may be sent again.
  until key Escape && "$xwait" 400 pixel "$panel" "$yes_button" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -lt 10 ] || fail "Esc brought no abort question"
  done
}

# abort_with_name NAME SCOREFILE: a game aborted with Enter (Yes), its score entered as NAME,
# which then appears in SCOREFILE.
abort_with_name() {
  ask_abort
  key Return
  what="the name panel after the abort" await 3000 "$name_field"
  key End $(printf 'BackSpace %.0s' $(seq 12))
  xdotool type --delay 20 "$1"
  key Return
  wait_for 5 grep -q "^$1"$'\r' "$2" || fail "$1 is not in $2: $(cat "$2" 2>&1 | tr '\r\n' '  ')"
}

# Stand-in browsers in DIR/bin that record their arguments in DIR/NAME.args.
stand_in_browsers() {
  mkdir -p "$1/bin"
  local browser
  for browser in x-www-browser xdg-open; do
    cat >"$1/bin/$browser" <<EOS
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$1/$browser.args.tmp"
mv "$1/$browser.args.tmp" "$1/$browser.args"
EOS
    chmod 755 "$1/bin/$browser"
  done
}

# quit: Esc with no game ends the program.
quit() {
  key Escape
  wait_for 8 sh -c "! kill -0 $game_pid 2>/dev/null" || fail "Esc did not end the program"
  wait "$game_pid" || fail "the program ended with status $?: $(cat "$work/stderr" 2>/dev/null)"
  game_pid=""
}
