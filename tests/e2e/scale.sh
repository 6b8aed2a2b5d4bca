#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The play area at its scale on a 1920 x 1080 screen: by default 1.8, 1440 x 1080 at (240, 0),
# where a click on a scaled cell places the piece; F11 (under a window manager) gives the
# first window at the largest scale in steps of 1/20 that fits, and a window made smaller
# re-centres the play area at the scale that fits it; --scale 1.5 is taken as it is, 2.35
# does not fit and falls back with one line; with CALVORIN_SCALE=1 the look of a small screen,
# centred, each pixel the picture's own.
# Usage: scale.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR none|openbox
set -euo pipefail
source "$(dirname "$0")/lib.sh"
unset CALVORIN_SCALE # the scale the screen gives
game=$1
xwait=$2
assets=$3
wm=$4
game=$(private_copy "$game" "$work/prog")

start_x 1920x1080x24
wm_pid=""
[ "$wm" = openbox ] && start_openbox "$work"
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT

hex() { convert "$assets/$1" -format "%[hex:p{$2}]" info: | cut -c1-6; }
# mid N ORIGIN V: the screen pixel in the middle of logical pixel V's square at scale N/20.
mid() { echo $(($2 + ((2 * $3 + 1) * $1) / 40)); }
# At scale 1 a point has its picture's very colour; enlarged, an even patch keeps its colour
# within a step or two.
near() { [ "$1" = 20 ] && echo "=" || echo "~"; }
empty=$(hex empty.bmp 30,25) # the middle of an empty cell: even around it
inside=$(hex board.bmp 108,200) # the level and next boxes' dark insides: even, all one colour
# spot N OX OY COL ROW: the screen point of the spot (30, 25) of a cell's picture, with the
# empty cell's colour.
spot() {
  echo "$(mid "$1" "$2" $((51 * $4 + 234 + 30))),$(mid "$1" "$3" $((29 * $5 + 15 + 25)))$(near "$1")$empty"
}
# field N OX OY: four cells far apart show the empty-cell picture, and the board's black rim
# (logical columns 0 to 2 and 797 to 799) lies where the play area's edges put it.
field() {
  local n=$1 ox=$2 oy=$3 y
  y=$(mid "$n" "$oy" 300)
  echo "$(spot "$n" "$ox" "$oy" 1 5)" "$(spot "$n" "$ox" "$oy" 9 13)" \
    "$(spot "$n" "$ox" "$oy" 5 1)" "$(spot "$n" "$ox" "$oy" 5 17)" \
    "$(mid "$n" "$ox" 1),$y=000000" "$(mid "$n" "$ox" 6),$y!=000000" \
    "$(mid "$n" "$ox" 798),$y=000000" "$(mid "$n" "$ox" 793),$y!=000000"
}
# in_play N OX OY: what shows the play area's place and scale in a game in play, where the
# computer's tiles and the player's pieces may lie on any cell: the board's black rim on all
# four sides (logical 0 to 2 and the last three), and the even dark insides of the level and
# next boxes, which no piece, preview or readout covers.
in_play() {
  local n=$1 ox=$2 oy=$3 x y p
  x=$(mid "$n" "$ox" 400)
  y=$(mid "$n" "$oy" 300)
  echo "$(mid "$n" "$ox" 1),$y=000000" "$(mid "$n" "$ox" 6),$y!=000000" \
    "$(mid "$n" "$ox" 798),$y=000000" "$(mid "$n" "$ox" 793),$y!=000000" \
    "$x,$(mid "$n" "$oy" 1)=000000" "$x,$(mid "$n" "$oy" 6)!=000000" \
    "$x,$(mid "$n" "$oy" 598)=000000" "$x,$(mid "$n" "$oy" 593)!=000000"
  for p in 95,70 225,70 108,200 204,400; do
    echo "$(mid "$n" "$ox" "${p%,*}"),$(mid "$n" "$oy" "${p#*,}")$(near "$n")$inside"
  done
}
# run [NAME=VALUE]... [ARG]...: the game with that environment and those arguments.
run() {
  local envs=()
  while [ $# -gt 0 ] && [[ $1 == *=* ]]; do
    envs+=("$1")
    shift
  done
  env "${envs[@]}" SDL_AUDIODRIVER=dummy "$game" "$@" 2>"$work/stderr" &
  game_pid=$!
}
stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

# ---- the default: 1.8 ----
run
# shellcheck disable=SC2046
"$xwait" 15000 pixel $(field 36 240 0) || fail "no field at (240, 0) at 1.8: $(cat "$work/stderr")"
screenshot "$work/scale-1.8.png"
xdotool key p
sleep 0.6 # the new game drops its first tile, then takes clicks
placed=$(click_until_taken "$(spot 36 240 0 5 9)" "$(spot 36 240 0 3 7)" \
  "$(spot 36 240 0 7 11)") || fail "a click on a scaled cell placed no piece"
echo "1.8: field at (240, 0); a click placed a piece at ${placed%%[~=]*}"

window=$(xdotool search --pid "$game_pid" --onlyvisible 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window of the game found"
# Under a window manager the whole screen is its full-screen state, whose size is the
# monitor's: the window made smaller is an ordinary one (F11), first at 1.65, the largest
# whose window fits 1920 x 1080 with a frame.
if [ "$wm" = openbox ]; then
  xdotool key F11
  wait_for 5 sh -c '! xprop -id "$1" _NET_WM_STATE | grep -q FULLSCREEN' _ "$window" ||
    fail "F11 left the full-screen state on"
  wait_for 5 sh -c 'xwininfo -id "$1" | grep -q "Width: 1320"' _ "$window" ||
    fail "F11 gave no window of 1320 x 990: $(geometry "$window")"
  # The window has its size before its place: openbox first puts its new frame where the
  # game asked for the window, and the game then moves the window by the frame. So its
  # place is read at each look.
  at_1_65() {
    read -r wx wy _ _ < <(geometry "$window")
    # shellcheck disable=SC2046
    "$xwait" 500 pixel $(in_play 33 "$wx" "$wy") 2>"$work/xwait.err"
  }
  wait_for 10 at_1_65 ||
    fail "the first window does not show the play area at 1.65: at $wx,$wy $(cat "$work/xwait.err")"
  echo "F11: a window of 1320 x 990, the play area at 1.65"
fi

# ---- a smaller window: the play area re-centres at the scale that fits ----
xdotool windowsize "$window" 1000 700
wait_for 5 sh -c 'xwininfo -id "$1" | grep -q "Width: 1000"' _ "$window" ||
  fail "the window did not take 1000 x 700"
# In a 1000 x 700 window, 1.15 puts the play area, 920 x 690, at (40, 5) of the window. The
# window manager may still move the window once it has its new size, so its place is read at
# each look.
at_1_15() {
  read -r wx wy _ _ < <(geometry "$window")
  # shellcheck disable=SC2046
  "$xwait" 500 pixel $(in_play 23 $((wx + 40)) $((wy + 5))) 2>"$work/xwait.err"
}
wait_for 10 at_1_15 ||
  fail "the play area did not follow the window to 1.15: at $wx,$wy $(cat "$work/xwait.err")"
echo "resized to 1000 x 700: 1.15, re-centred"
stop

# The game the first run kept would show on the field, and under openbox it remembered the
# window.
fresh() { rm -f "$work/prog/calvorin.game" "$work/prog/calvorin.prefs"; }

# ---- a scale asked for: 1.5 as it is, 2.35 the largest that fits instead ----
fresh
run --fullscreen --scale 1.5
# shellcheck disable=SC2046
"$xwait" 15000 pixel $(field 30 360 90) || fail "no field at (360, 90) at 1.5: $(cat "$work/stderr")"
stop
echo "--scale 1.5: 1200 x 900 at (360, 90)"
fresh
run --fullscreen --scale 2.35
# shellcheck disable=SC2046
"$xwait" 15000 pixel $(field 36 240 0) || fail "--scale 2.35 did not fall back to 1.8"
grep -qx "calvorin: a scale of 2.35 does not fit a 1920 x 1080 window; using 1.8" "$work/stderr" ||
  fail "the fallback was not said in its line: $(cat "$work/stderr")"
stop
echo "--scale 2.35: does not fit, 1.8 instead, said in one line"

# ---- CALVORIN_SCALE=1: the small look, centred on the large screen ----
fresh
run CALVORIN_SCALE=1 --fullscreen
# shellcheck disable=SC2046
"$xwait" 15000 pixel $(field 20 560 240) || fail "no field at (560, 240) at scale 1"
# The band along the top of the play area is the board picture's own, pixel for pixel.
screenshot "$work/scale-1.png"
convert "$work/scale-1.png" -crop 800x36+560+240 +repage "$work/band.png"
convert "$assets/board.bmp" -crop 800x36+0+0 +repage "$work/board-band.png"
differ=$(compare -metric AE "$work/band.png" "$work/board-band.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "at scale 1 the board's top band differs from its picture in $differ pixels"
stop
echo "CALVORIN_SCALE=1: the play area at scale 1, centred, the board's pixels its own"
