#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two modes under openbox on a 1024 x 768 screen with a panel of our own that reserves
# 40 pixels at the top: full screen covers the whole screen over the panel, in the window
# manager's full-screen state; F11 gives a framed window below the panel, and F11 again the
# whole screen. The first window is the play area at the largest scale in steps of 1/20 whose
# window fits the work area with a frame: 1.1, 880 x 660. Then three remembered windows out
# of reach each come back centred on the work area with the whole title bar on it: one above
# the screen (100, -500) and one under the panel (100, 0) at their size, and one of
# 2400 x 1800 asked for at scale 3 at the largest scale that fits below the title bar.
# With CALVORIN_E2E_SHOTS=DIR the screenshots are kept in DIR.
# Usage: window_panel.sh PATH/TO/calvorin PATH/TO/calvorin-xwait
set -euo pipefail
source "$(dirname "$0")/lib.sh"
unset CALVORIN_SCALE # the scale the work area gives
private_copy "$1" "$work/prog" >/dev/null
xwait=$2
prefs="$work/prog/calvorin.prefs"
shots=${CALVORIN_E2E_SHOTS:-$work}
mkdir -p "$shots"

start_x 1024x768x24
wm_pid=""
panel_pid=""
start_openbox "$work"
trap '[ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT
"$xwait" 600000 panel 40 &
panel_pid=$!
wait_for 10 sh -c 'xprop -root _NET_WORKAREA | grep -q "= 0, 40, 1024, 728"' ||
  fail "the panel reserved nothing: $(xprop -root _NET_WORKAREA)"

geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}
await_geometry() { # WINDOW "X Y W H" WHAT
  wait_for 5 sh -c '[ "$(xwininfo -id "$1" | awk "/Absolute upper-left X/ {x=\$NF}
    /Absolute upper-left Y/ {y=\$NF} /^ *Width/ {w=\$NF} /^ *Height/ {h=\$NF}
    END {print x, y, w, h}")" = "$2" ]' _ "$1" "$2" ||
    fail "$3: the window is at $(geometry "$1"), expected $2"
}
# top_extent WINDOW: the height of the title bar openbox put above it.
top_extent() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = [0-9]*, [0-9]*, \([0-9]*\),.*/\1/p'; }
full_screen() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
run() {
  (cd "$work/prog" && exec env SDL_AUDIODRIVER=dummy ./calvorin "$@" 2>>"$work/stderr") &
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

# ---- full screen over the panel, a window below it, full screen again ----
run
await_geometry "$main" "0 0 1024 768" "the first start"
wait_for 5 full_screen "$main" || fail "full screen without the window manager's state: $(xprop -id "$main" _NET_WM_STATE)"
# The play area (1.25, 1000 x 750 at 12, 9) shows; over the panel lies the game's black.
"$xwait" 15000 pixel 500,10=000000 10,10=000000 1000,30=000000 ||
  fail "the panel shows over the full screen"
screenshot "$shots/panel-fullscreen.png"
echo "full screen: 0 0 1024 768 over the panel, _NET_WM_STATE_FULLSCREEN"

xdotool key F11
wait_for 5 sh -c '! xprop -id "$1" _NET_WM_STATE | grep -q FULLSCREEN' _ "$main" ||
  fail "F11 left the full-screen state on"
wait_for 5 sh -c '[ -n "$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n "s/.* = //p")" ] &&
  [ "$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n "s/.* = //p")" != "0, 0, 0, 0" ]' _ "$main" ||
  fail "F11 gave no frame"
caption=$(top_extent "$main")
# The first window: 880 x 660 (1.1) centred on the work area (its place is the client's).
await_geometry "$main" "72 $((40 + (728 - 660) / 2)) 880 660" "F11 from the whole screen"
read -r x y w h < <(geometry "$main")
[ $((y - caption)) -ge 40 ] || fail "the title bar ($caption px) lies under the panel: the window at $x $y"
"$xwait" 5000 pixel 500,10=808080 || fail "the panel does not show above the window"
screenshot "$shots/panel-window.png"
echo "F11: a window at $x $y $w x $h, its title bar ($caption px) below the panel"

wait_for 5 grep -qx "caption=$caption" "$prefs" ||
  fail "the title bar's height was not kept: $(cat "$prefs")"
xdotool key F11
await_geometry "$main" "0 0 1024 768" "F11 back to the whole screen"
wait_for 5 full_screen "$main" || fail "F11 back without the full-screen state"
"$xwait" 5000 pixel 500,10=000000 || fail "the panel shows over the full screen after F11"
stop
monitor=$(sed -n 's/^monitor=//p' "$prefs")
[ -n "$monitor" ] || fail "no monitor remembered: $(cat "$prefs")"
echo "F11 again: the whole screen; the monitor is '$monitor'"

# ---- remembered windows out of reach come back within it ----
caption=$(sed -n 's/^caption=//p' "$prefs")
centred="112 $((40 + caption + (728 - caption - 600) / 2)) 800 600"
# The largest play area in steps of 1/20 on 1024 x 728 below the title bar: 40 x 30 a step.
n=$((1024 / 40 < (728 - caption) / 30 ? 1024 / 40 : (728 - caption) / 30))
largest="$(((1024 - 40 * n) / 2)) $((40 + caption + (728 - caption - 30 * n) / 2)) $((40 * n)) $((30 * n))"
for c in "100 -500 800 600|centred|" "100 0 800 600|centred|" "40 40 2400 1800|largest|--scale 3"; do
  place=${c%%|*}
  args=${c##*|}
  expected=$centred
  [[ $c == *"|largest|"* ]] && expected=$largest
  printf 'clear_view=0\nwindow=1\nmonitor=%s\nplace=%s %s\ncaption=%s\n' \
    "$monitor" "$place" "$monitor" "$caption" >"$prefs"
  # shellcheck disable=SC2086
  run $args
  await_geometry "$main" "$expected" "remembered at $place"
  read -r x y w h < <(geometry "$main")
  [ $((y - $(top_extent "$main"))) -ge 40 ] || fail "remembered at $place: the title bar under the panel"
  shot="$shots/panel-restored-${place// /_}.png"
  screenshot "$shot"
  stop
  echo "remembered at $place${args:+ ($args)}: restored at $x $y $w x $h, below the panel"
done
