#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two modes under openbox on a 1920 x 1080 screen. In one run of the game: F11 gives a
# framed window of 800 x 600, centred; moved by xdotool, a click on a cell at its new origin
# places the piece; the settings screen covers the play area there, and again after the main
# window is moved; F11 covers the screen again; back in a window, it is made 1000 x 700. A
# second run starts in that window at that size; a third with --fullscreen covers the screen.
# Usage: window_mode.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3

prog="$work/prog"
mkdir -p "$prog"
cp "$game" "$prog/calvorin"
prefs="$prog/calvorin.prefs"

start_x 1920x1080x24
wm_pid=""
start_openbox "$work"
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT

hex() { convert "$assets/$1" -format "%[hex:p{$2}]" info: | cut -c1-6; }
empty=$(hex empty.bmp 30,25)
# spot X Y COL ROW: a point inside a cell's picture for the play area at (X, Y), showing the
# empty cell, as X,Y=RRGGBB.
spot() { echo "$(($1 + 51 * $3 + 234 + 30)),$(($2 + 29 * $4 + 15 + 25))=$empty"; }
# shows BMP X Y PX PY: the play area at (X, Y) shows the picture's pixel (PX, PY) there.
shows() { echo "$(($2 + $4)),$(($3 + $5))=$(hex "$1" "$4,$5")"; }
# geometry WINDOW: "X Y WIDTH HEIGHT" of its client area on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}
# extents WINDOW: the frame openbox put around it, "left, right, top, bottom".
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p'; }
await_geometry() { # WINDOW "X Y W H" WHAT
  wait_for 5 sh -c '[ "$(xwininfo -id "$1" | awk "/Absolute upper-left X/ {x=\$NF}
    /Absolute upper-left Y/ {y=\$NF} /^ *Width/ {w=\$NF} /^ *Height/ {h=\$NF}
    END {print x, y, w, h}")" = "$2" ]' _ "$1" "$2" ||
    fail "$3: the window is at $(geometry "$1"), expected $2"
}
run() {
  (cd "$prog" && exec env SDL_AUDIODRIVER=dummy ./calvorin "$@" 2>>"$work/stderr") &
  game_pid=$!
  for _ in $(seq 100); do
    main=$(xdotool search --all --pid "$game_pid" --onlyvisible --name '^Calvorin$' 2>/dev/null | head -n1) &&
      [ -n "$main" ] && return 0
    sleep 0.1
  done
  fail "no window of the game: $(cat "$work/stderr")"
}
stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# ---- the first run: full screen, as at every first start ----
run
"$xwait" 15000 pixel "$(spot 560 240 1 5)" "$(spot 560 240 9 13)" ||
  fail "no field at (560, 240) at the start: $(cat "$work/stderr")"
await_geometry "$main" "0 0 1920 1080" "the first start"

xdotool key F11
await_geometry "$main" "560 240 800 600" "F11 from the whole screen"
frame=$(extents "$main")
[ -n "$frame" ] && [ "$frame" != "0, 0, 0, 0" ] || fail "F11 gave no frame: '$frame'"
echo "F11: a framed window (frame $frame) of 800 x 600 at (560, 240)"

# Moved by xdotool: the play area, the whole client area, takes clicks where it now is.
xdotool windowmove "$main" 100 150
wait_for 5 sh -c '[ "$(xwininfo -id "$1" | awk "/Absolute upper-left X/ {print \$NF}")" != 560 ]' _ "$main" ||
  fail "xdotool did not move the window"
read -r x y _ < <(geometry "$main")
"$xwait" 5000 pixel "$(spot "$x" "$y" 1 5)" "$(spot "$x" "$y" 9 13)" ||
  fail "no field at the window's new origin ($x, $y)"
xdotool key p
sleep 0.6 # the new game drops its first tile, then takes clicks
placed=$(click_until_taken "$(spot "$x" "$y" 5 9)" "$(spot "$x" "$y" 3 7)" "$(spot "$x" "$y" 7 11)") ||
  fail "a click on a cell at ($x, $y) placed no piece"
echo "moved to ($x, $y): a click placed a piece at ${placed%%=*}"

# The settings screen over the play area, and again after the main window moved. T waits
# for the move to be played out.
for _ in $(seq 10); do
  xdotool key t
  "$xwait" 1000 pixel "$(shows settings.bmp "$x" "$y" 400 20)" "$(shows settings.bmp "$x" "$y" 60 560)" \
    2>/dev/null && break
done
"$xwait" 0 pixel "$(shows settings.bmp "$x" "$y" 400 20)" "$(shows settings.bmp "$x" "$y" 60 560)" ||
  fail "the settings screen does not cover the play area at ($x, $y)"
settings=$(xdotool search --all --pid "$game_pid" --onlyvisible --name '^Settings$' | head -n1)
[ "$(geometry "$settings")" = "$x $y 800 600" ] ||
  fail "the settings screen is at $(geometry "$settings"), the play area at ($x, $y)"
xdotool windowmove "$main" 700 300
wait_for 5 sh -c '[ "$(xwininfo -id "$1" | awk "/Absolute upper-left X/ {print \$NF}")" != "$2" ]' _ "$main" "$x" ||
  fail "xdotool did not move the window again"
read -r x y _ < <(geometry "$main")
"$xwait" 5000 pixel "$(shows settings.bmp "$x" "$y" 400 20)" "$(shows settings.bmp "$x" "$y" 60 560)" ||
  fail "the settings screen did not follow the main window to ($x, $y)"
await_geometry "$settings" "$x $y 800 600" "the settings screen after the move"
echo "settings: over the play area at ($x, $y), after the main window moved too"
xdotool key Escape
"$xwait" 5000 pixel "$(shows board.bmp "$x" "$y" 400 20)" || fail "Esc left the settings screen shown"
# The keyboard goes back to the main window.
wait_for 5 sh -c '[ "$(xdotool getwindowfocus)" = "$1" ]' _ "$main" ||
  fail "the main window did not get the keyboard back"

# F11 covers the screen again, without a frame.
xdotool key F11
await_geometry "$main" "0 0 1920 1080" "F11 from the window"
[ "$(extents "$main")" = "0, 0, 0, 0" ] || fail "full screen keeps a frame: $(extents "$main")"
"$xwait" 5000 pixel "$(shows board.bmp 560 240 400 20)" || fail "no play area at (560, 240)"
echo "F11 again: the whole screen"

# Back in the window where it was, then made larger; both are written at once.
xdotool key F11
await_geometry "$main" "$x $y 800 600" "F11 back to the window"
xdotool windowsize "$main" 1000 700
wait_for 5 grep -q '^place=.* 1000 700 ' "$prefs" || fail "the new size was not written: $(cat "$prefs")"
read -r x y w h < <(geometry "$main")
[ "$w $h" = "1000 700" ] || fail "the window is $w x $h after windowsize"
"$xwait" 5000 pixel "$(shows board.bmp $((x + 100)) $((y + 50)) 400 20)" ||
  fail "the play area is not centred in the 1000 x 700 window"
stop
grep -qx window=1 "$prefs" || fail "the mode was not kept: $(cat "$prefs")"

# ---- a restart: the window, its size and place ----
run
await_geometry "$main" "$x $y 1000 700" "the restart"
[ "$(extents "$main")" != "0, 0, 0, 0" ] || fail "the restored window has no frame"
echo "restart: the window of 1000 x 700 at ($x, $y) again"
stop

# ---- --fullscreen: the whole screen this time; the window stays remembered ----
run --fullscreen
await_geometry "$main" "0 0 1920 1080" "--fullscreen"
stop
grep -qx window=1 "$prefs" || fail "--fullscreen changed the remembered mode: $(cat "$prefs")"
echo "--fullscreen: the whole screen; the window remembered for the next start"
