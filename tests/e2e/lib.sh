# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests: a private X server and ways to look at what it shows.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The flows read the play area's pixels where scale 1 puts them, a screen pixel for a logical
# one: the game runs at CALVORIN_SCALE=1 unless a test unsets it. scale.sh and window_panel.sh
# prove the scale the screen or the window gives.
export CALVORIN_SCALE=1

work=$(mktemp -d)
# The pictures a flow's game draws at its scale are kept in a cache folder of the flow's own,
# never in the player's.
export XDG_CACHE_HOME="$work/cache"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  # Whatever a run left under a scratch HOME goes too; something still writing there (a
  # helper the program started) may make the first try fail on a folder.
  rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; } || true
}
trap cleanup EXIT

# start_x WIDTHxHEIGHTxDEPTH: a private Xvfb on a free display, without a window manager.
# Without GLX, which nothing here uses and which is most of a server's start-up. Without the
# reset a server makes when its last client goes: a game started again at once after a kill
# would otherwise find the server busy resetting and no display (seen on two cores).
start_x() {
  start_xvfb "$1" "$work" -extension GLX -noreset ||
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# start_openbox DIR: openbox on the current display, its log in DIR; sets wm_pid.
start_openbox() {
  local _
  # With several servers starting side by side, openbox now and then finds the new one not
  # yet taking connections and gives up at once: it is started again then.
  for _ in 1 2 3; do
    openbox --sm-disable >"$1/openbox.log" 2>&1 &
    wm_pid=$!
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
      ! kill -0 "$1" 2>/dev/null' _ "$wm_pid"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    grep -q "Failed to open the display" "$1/openbox.log" || break
    sleep 0.2
  done
  fail "openbox did not start: $(cat "$1/openbox.log")"
}

# click_until_taken SPOT...: SPOTs are X,Y=RRGGBB points that show a free cell. Clicks the
# first that still shows it until it does not (the game ignores clicks while a move or a new
# game plays out) and prints that spot; false when none took a piece. Needs $xwait.
click_until_taken() {
  local spot xy
  for spot in "$@"; do
    "$xwait" 0 pixel "$spot" 2>/dev/null || continue # taken already, by the computer
    xy=${spot%%[=~!]*}
    for _ in $(seq 20); do
      xdotool mousemove "${xy%,*}" "${xy#*,}" click 1
      sleep 0.1
      "$xwait" 0 pixel "$spot" 2>/dev/null || {
        echo "$spot"
        return 0
      }
    done
  done
  return 1
}

# private_copy GAME DIR: prints the path of the game in DIR, a folder of its own (a hard link
# where one can be made), so that the records it keeps beside itself, the game in progress
# among them, belong to this test alone.
private_copy() {
  mkdir -p "$2"
  ln -f "$1" "$2/calvorin" 2>/dev/null || cp "$1" "$2/calvorin"
  echo "$2/calvorin"
}

screenshot() { import -display "$DISPLAY" -window root "$1"; }

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; false after SECONDS.
wait_for() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# ms_since START_NS: milliseconds from a `date +%s%N` reading until now
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# pixels SHOT "x,y" ...: prints one colour per point, as srgb(r,g,b)
pixels() {
  local shot=$1 fmt=""
  shift
  for p in "$@"; do fmt+="%[pixel:p{$p}]\n"; done
  convert "$shot" -format "$fmt" info:
}

# cpu_ticks PID: user + system clock ticks the process has used
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# wakeups PID: how often the process's main thread has gone to sleep and woken, each timer
# tick of the game's among them; it stands still while the thread is stuck.
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }

# await_progress PID SECONDS XWAIT_ARGS...: waits for what calvorin-xwait looks for (its
# arguments after the time-out) while the game PID makes progress. Tells a hang from a slow
# machine by the game's own pace: false, with $stalled set to why, when the game's main thread
# has not woken for 10 s (the intro ticks several times a second), when the game ended, or
# after SECONDS however busy the machine is. The last line of calvorin-xwait is in $last_seen.
await_progress() {
  local pid=$1 limit=$2 seen now still=0 start
  shift 2
  start=$(date +%s)
  seen=$(wakeups "$pid" 2>/dev/null || echo gone)
  stalled="" last_seen=""
  until last_seen=$("$xwait" 1000 "$@" 2>&1); do
    if ! kill -0 "$pid" 2>/dev/null; then
      stalled="the game ended"
      return 1
    fi
    now=$(wakeups "$pid" 2>/dev/null || echo gone)
    if [ "$now" = "$seen" ]; then still=$((still + 1)); else still=0 seen=$now; fi
    if [ "$still" -ge 10 ]; then
      stalled="the game's main thread has not woken for 10 s (it hangs)"
      return 1
    fi
    if [ $(($(date +%s) - start)) -ge "$limit" ]; then
      stalled="not within $limit s, the game still going ($now wakeups)"
      return 1
    fi
  done
}

# with_check: the saved game's lines on stdin (the check line left off) closed by their
# CRC-32, as the game writes it: gzip's trailer holds the same CRC, little-endian.
with_check() {
  local body crc
  body=$(cat)
  crc=$(printf '%s\n' "$body" | gzip -c | tail -c8 | head -c4 | od -An -tx4 | tr -d ' \n')
  printf '%s\ncheck %s\n' "$body" "$crc"
}
