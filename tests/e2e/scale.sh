#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The play area at its scale on a 3840 x 2160 screen: by default three times its size at
# (720, 180), where a click on a scaled cell places the piece; with CALVORIN_SCALE=1 the look
# of a small screen, centred; and a window made smaller re-centres the play area at the scale
# that fits it.
# Usage: scale.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR none|openbox
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
wm=$4
game=$(private_copy "$game" "$work/prog")

start_x 3840x2160x24
wm_pid=""
[ "$wm" = openbox ] && start_openbox "$work"
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT

hex() { convert "$assets/$1" -format "%[hex:p{$2}]" info: | cut -c1-6; }
empty=$(hex empty.bmp 30,25)
# spot SCALE OX OY COL ROW [DX DY]: a screen point inside the spot (30, 25) of a cell's
# picture, DX DY within that pixel's square, as X,Y=RRGGBB of the empty cell.
spot() {
  local k=$1 ox=$2 oy=$3 c=$4 r=$5 dx=${6:-0} dy=${7:-0}
  echo "$((ox + k * (51 * c + 234 + 30) + dx)),$((oy + k * (29 * r + 15 + 25) + dy))=$empty"
}
# board SCALE OX OY X Y: the screen point of the board picture's pixel (X, Y), as X,Y=RRGGBB.
board() {
  echo "$(($2 + $1 * $4)),$(($3 + $1 * $5))=$(hex board.bmp "$4,$5")"
}
# field SCALE OX OY: four cells far apart show the empty-cell picture, each corner of the
# pixel's square too.
field() {
  local k=$1 ox=$2 oy=$3 last=$(($1 - 1))
  echo "$(spot "$k" "$ox" "$oy" 1 5)" "$(spot "$k" "$ox" "$oy" 9 13 "$last" "$last")" \
    "$(spot "$k" "$ox" "$oy" 5 1 "$last" 0)" "$(spot "$k" "$ox" "$oy" 5 17 0 "$last")"
}
run() {
  env "$@" SDL_AUDIODRIVER=dummy "$game" 2>"$work/stderr" &
  game_pid=$!
}
stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# ---- the default: three times the size ----
run
# shellcheck disable=SC2046
"$xwait" 15000 pixel $(field 3 720 180) || fail "no field at (720, 180) at scale 3: $(cat "$work/stderr")"
xdotool key p
sleep 0.6 # the new game drops its first tile, then takes clicks
placed=$(click_until_taken "$(spot 3 720 180 5 9)" "$(spot 3 720 180 3 7)" \
  "$(spot 3 720 180 7 11)") || fail "a click on a scaled cell placed no piece"
echo "scale 3: field at (720, 180); a click placed a piece at ${placed%%=*}"

# ---- a smaller window: the play area re-centres at the scale that fits ----
window=$(xdotool search --pid "$game_pid" --onlyvisible 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window of the game found"
# Under a window manager the whole screen is its full-screen state, whose size is the
# monitor's: the window made smaller is an ordinary one (F11).
if [ "$wm" = openbox ]; then
  xdotool key F11
  wait_for 5 sh -c '! xprop -id "$1" _NET_WM_STATE | grep -q FULLSCREEN' _ "$window" ||
    fail "F11 left the full-screen state on"
  # The first window, at scale 3, has come before it is made smaller.
  wait_for 5 sh -c 'xwininfo -id "$1" | grep -q "Width: 2400"' _ "$window" ||
    fail "F11 gave no window of 2400 x 1800: $(xwininfo -id "$window" | grep -E 'Width|Height')"
fi
xdotool windowsize "$window" 2560 1440
wait_for 5 sh -c 'xwininfo -id "$1" | grep -q "Width: 2560"' _ "$window" ||
  fail "the window did not take 2560 x 1440"
# In a 2560 x 1440 window, scale 2 puts the play area at (480, 120) of the window. Points of
# the board picture that no cell covers: the game in play leaves them as they are. The window
# manager may still move the window once it has its new size, so its place is read at each look.
at_scale_2() {
  read -r wx wy < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  "$xwait" 500 pixel "$(board 2 $((wx + 480)) $((wy + 120)) 400 20)" \
    "$(board 2 $((wx + 480)) $((wy + 120)) 30 300)" \
    "$(board 2 $((wx + 480)) $((wy + 120)) 780 590)" 2>"$work/xwait.err"
}
wait_for 10 at_scale_2 ||
  fail "the play area did not follow the window to scale 2: at $wx,$wy $(cat "$work/xwait.err")"
echo "resized to 2560 x 1440: scale 2, re-centred"
stop

# ---- CALVORIN_SCALE=1: the small look, centred on the large screen ----
# The game the first run kept would show on the field, and under openbox it remembered the
# window.
rm -f "$work/prog/calvorin.game" "$work/prog/calvorin.prefs"
run CALVORIN_SCALE=1
# shellcheck disable=SC2046
"$xwait" 15000 pixel $(field 1 1520 780) || fail "no field at (1520, 780) at scale 1"
stop
echo "CALVORIN_SCALE=1: the play area at scale 1, centred"
