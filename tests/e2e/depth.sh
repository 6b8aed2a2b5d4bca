#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen of DEPTH bits: the play area shows in its colours, as close as the screen holds
# them, and after the window changes size everything around the play area is black, with
# nothing left of the picture before.
# Usage: depth.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR DEPTH
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
depth=$4

start_x "1024x768x$depth"
# What the screen keeps of a colour and the wait tool reads back: BITS of each channel (the
# green of a 16-bit screen has 6, red and blue 5; a 30-bit screen 10 each).
quantise() {
  local hex=$1 out="" i v bits top
  for i in 0 1 2; do
    v=$((16#${hex:$((2 * i)):2}))
    case $depth in 16) bits=$((i == 1 ? 6 : 5)) ;; 30) bits=10 ;; *) bits=8 ;; esac
    top=$(((1 << bits) - 1))
    out+=$(printf %02X $((((v * top + 127) / 255) * 255 / top)))
  done
  echo "$out"
}
# board X Y: the screen point of the board picture's pixel (X, Y) with the play area at
# (112, 84), as X,Y=RRGGBB.
board() {
  echo "$((112 + $1)),$((84 + $2))=$(quantise "$(convert "$assets/board.bmp" -format "%[hex:p{$1,$2}]" info: | cut -c1-6)")"
}

SDL_AUDIODRIVER=dummy "$game" 2>"$work/stderr" &
game_pid=$!
# (880, 300) is the board's pixel (768, 216) now, and border once the window is 900 x 700.
"$xwait" 15000 pixel "$(board 400 20)" "$(board 30 300)" "$(board 768 216)" 880,300!=000000 ||
  fail "the play area is not shown in its colours on a $depth-bit screen: $(cat "$work/stderr")"
window=$(xdotool search --pid "$game_pid" --onlyvisible 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window of the game found"
xdotool windowsize "$window" 900 700
# The play area at (50, 50) now; above, below, left and right of it black.
"$xwait" 10000 pixel 880,300=000000 860,300=000000 400,20=000000 400,680=000000 \
  20,300=000000 "$((50 + 400)),$((50 + 20))=$(board 400 20 | cut -d= -f2)" ||
  fail "after the resize to 900 x 700 the border is not black on a $depth-bit screen"
echo "$depth bits: the play area in its colours; after a resize to 900 x 700 the border is black"
