#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two monitors on Xorg's dummy driver, with or without openbox: the game in a window remembered on
# the second monitor, which is switched off while the game runs (xrandr --output DUMMY1
# --off, of which SDL says nothing). The window comes within reach on the first monitor,
# and the second monitor's remembered place is not rewritten from the list of before.
# Skipped, with a line, where the dummy driver or xrandr is not installed.
# Usage: monitors.sh PATH/TO/calvorin none|openbox
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
wm=${2:-none}

driver=$(find /usr/lib/xorg/modules/drivers -name dummy_drv.so 2>/dev/null | head -n1)
if [ -z "$driver" ] || ! command -v Xorg >/dev/null || ! command -v xrandr >/dev/null; then
  echo "monitors: skipped: Xorg's dummy driver (xserver-xorg-video-dummy) or xrandr is not installed"
  exit 77
fi

cat >"$work/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2048 768
  EndSubSection
EndSection
CONF
mkdir -p "$work/xorg.d"
# A display number no other server of these tests takes: -displayfd is Xorg's too.
rm -f "$work/display"
exec 3>"$work/display"
Xorg -displayfd 3 -config "$work/xorg.conf" -configdir "$work/xorg.d" -noreset -nolisten tcp \
  -logfile "$work/xorg.log" >"$work/xorg.out" 2>&1 &
xvfb_pid=$! # cleanup ends it
exec 3>&-
wait_for 10 test -s "$work/display" || fail "Xorg did not start: $(tail -5 "$work/xorg.log")"
export DISPLAY=":$(head -n1 "$work/display")"
wait_for 10 xrandr --query >/dev/null 2>&1 || fail "xrandr does not reach Xorg"
xrandr --newmode m1024 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
xrandr --addmode DUMMY0 m1024
xrandr --addmode DUMMY1 m1024
xrandr --output DUMMY0 --mode m1024 --pos 0x0 --output DUMMY1 --mode m1024 --pos 1024x0
[ "$(xrandr --listmonitors | head -n1)" = "Monitors: 2" ] || fail "no two monitors: $(xrandr --listmonitors)"
if [ "$wm" = openbox ]; then
  start_openbox "$work"
  trap 'kill "$wm_pid" 2>/dev/null || true; cleanup' EXIT
fi

dir=$work/game
prog=$(private_copy "$game" "$dir")
printf '\0\1\0' >"$dir/calvorin.ini"
remembered="place=112 84 800 600 DUMMY1"
printf 'window=1\nmonitor=DUMMY1\n%s\n' "$remembered" >"$dir/calvorin.prefs"
SDL_AUDIODRIVER=dummy "$prog" 2>"$work/stderr" &
game_pid=$!

window=""
wait_for 20 sh -c 'xdotool search --name "^Calvorin$" >/dev/null' || fail "no window: $(cat "$work/stderr")"
window=$(xdotool search --name "^Calvorin$" | head -n1)
left() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([-0-9]*\),.*/\1/p'; }
wait_for 10 sh -c '[ "$(xdotool getwindowgeometry "$0" | sed -n "s/.*Position: \([-0-9]*\),.*/\1/p")" -ge 1024 ]' "$window" ||
  fail "the window is not on the second monitor: x $(left)"
echo "the window on the second monitor at x $(left)"
sleep 1 # the field shown, the place kept

xrandr --output DUMMY1 --off
wait_for 5 sh -c 'x=$(xdotool getwindowgeometry "$0" | sed -n "s/.*Position: \([-0-9]*\),.*/\1/p"); [ "$x" -ge 0 ] && [ "$x" -lt 1024 ]' "$window" ||
  fail "the window stayed off the monitor left: x $(left) ($(xrandr --listmonitors | tr '\n' ' '))"
echo "DUMMY1 switched off: the window came to x $(left) on DUMMY0"
sleep 1
kill -TERM "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
grep -qx "$remembered" "$dir/calvorin.prefs" ||
  fail "the second monitor's place was rewritten: $(tr '\n' ' ' <"$dir/calvorin.prefs")"
grep -q '^place=.* DUMMY0$' "$dir/calvorin.prefs" ||
  fail "the place on the first monitor is not kept: $(tr '\n' ' ' <"$dir/calvorin.prefs")"
echo "monitors: ok"
