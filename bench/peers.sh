#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process figures of Calvorin beside two games a Linux player might pick instead, GNOME's
# Five or More and KDE's KLines, each run on its own private X server (Xvfb, no window manager)
# with a session bus, as on a desktop:
#   first window  ms from the start to the first window mapped (an X event, not a poll loop),
#                 and the processor time the program had used by then;
#   RSS           resident memory once ready: Calvorin when its start-up sequence has drawn the
#                 field; the others once their window fills the screen (as a player maximises
#                 it; Calvorin fills it itself) and they have used no processor for a second;
#   idle CPU      % of one core used over 10 s from then on, the program and its children;
#   game CPU      % of one core across a scripted game of MOVES moves (CPU time over wall time,
#                 from the game's start to the end of its last move), and the X server's.
# Every size in SIZES gets its own runs. Each figure is the median of RUNS runs; within a
# run the programs take turns, so a busy machine slows all three alike.
#
# The game: Calvorin gets the key P, then clicks on free cells chosen at random among those
# that show the empty-cell picture. The others get a click on a random ball and then on a
# random free cell that ball can reach. A move counts when the board has changed; after each
# the script waits until nothing has been drawn for a while (Calvorin 800 ms, its longest
# pause; the others 500 ms) before the next, like a quick player.
#
# Usage: peers.sh PATH/TO/calvorin PATH/TO/calvorin-xprobe
# Environment: RUNS (3), MOVES (20), SIZES ("1024x768 3840x2160"),
#              PROGRAMS ("calvorin five-or-more klines").
set -euo pipefail
game=$(realpath "$1")
probe=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/xvfb.sh"
runs=${RUNS:-3}
moves=${MOVES:-20}
sizes=${SIZES:-1024x768 3840x2160}
programs=${PROGRAMS:-calvorin five-or-more klines}
idle_seconds=10
hz=$(getconf CLK_TCK)

# The others are measured, never built against: install them here, not in tools/deps.sh.
need=()
for p in five-or-more:/usr/games/five-or-more klines:/usr/games/klines dbus:/usr/bin/dbus-daemon \
  xvfb:/usr/bin/Xvfb xdotool:/usr/bin/xdotool imagemagick:/usr/bin/convert; do
  [ -x "${p#*:}" ] || need+=("${p%%:*}")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing ${need[*]} to measure against"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

work=$(mktemp -d)
xvfb_pid="" bus_pid="" launch_pid=""
stop_all() {
  [ -n "$launch_pid" ] && { pkill -TERM -P "$launch_pid" 2>/dev/null || true; }
  [ -n "$launch_pid" ] && { wait "$launch_pid" 2>/dev/null || true; }
  [ -n "$bus_pid" ] && { kill "$bus_pid" 2>/dev/null || true; }
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null || true; }
  [ -n "$xvfb_pid" ] && { wait "$xvfb_pid" 2>/dev/null || true; }
  launch_pid="" bus_pid="" xvfb_pid=""
}
trap 'stop_all; rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
ms_since() { echo $((($(now_ns) - $1) / 1000000)); }

# start_x WIDTHxHEIGHT: an Xvfb on a free display, which DISPLAY then names, and a bus.
start_x() {
  start_xvfb "$1x24" "$work" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null)
  export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -n1)
  bus_pid=$(echo "$bus" | sed -n 2p)
}

# ticks PID: clock ticks used by the process and its descendants, living and ended
ticks() {
  local total=0 t kid
  t=$(awk '{print $14 + $15 + $16 + $17}' "/proc/$1/stat" 2>/dev/null || echo 0)
  total=$((total + t))
  for kid in $(pgrep -P "$1" || true); do total=$((total + $(ticks "$kid"))); done
  echo "$total"
}
rss_mb() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# pct TICKS MS: % of one core
pct() { awk -v t="$1" -v ms="$2" -v hz="$hz" 'BEGIN {printf "%.2f", (ms > 0 ? 100 * t / hz / (ms / 1000) : 0)}'; }

# cpu_quiet PID: waits until the process has used no tick for a second (at most 60 s).
cpu_quiet() {
  local quiet=0 before after
  before=$(ticks "$1")
  for _ in $(seq 120); do
    sleep 0.5
    after=$(ticks "$1")
    if [ "$after" -eq "$before" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    before=$after
    [ $quiet -ge 2 ] && return 0
  done
  return 0
}

# ---- Calvorin ----
spot=$(convert "$here/../assets/empty.bmp" -format '%[hex:p{30,25}]' info:)
spot=$(echo "${spot:0:6}" | tr 'A-F' 'a-f')
# calvorin_cells W H: the middle of every cell's picture on a W x H screen, as X,Y, at the
# scale the game chooses there (the largest whole number at which 800 x 600 fits)
calvorin_cells() {
  local k=$(($1 / 800 < $2 / 600 ? $1 / 800 : $2 / 600))
  [ "$k" -ge 1 ] || k=1
  local ox=$((($1 - 800 * k) / 2)) oy=$((($2 - 600 * k) / 2)) c r d
  for c in 1 2 3 4 5 6 7 8 9; do
    d=$((c < 5 ? 5 - c : c - 5))
    for r in $(seq $((d + 1)) 2 $((17 - d))); do
      echo "$((ox + k * (51 * c + 234 + 30) + k / 2)),$((oy + k * (29 * r + 15 + 25) + k / 2))"
    done
  done
}
calvorin_ready() {
  local seen
  seen=$("$probe" pixels "${cells[@]:0:1}" "${cells[@]:30:1}" "${cells[@]:60:1}" | sort -u)
  [ "$seen" = "$spot" ]
}
calvorin_game() {
  local win=$1 done_moves=0 tries=0 free cell seen
  xdotool mousemove $((width / 2)) $((height / 2)) windowfocus "$win" key p
  "$probe" settle "$win" 800 30000 >/dev/null
  while [ $done_moves -lt "$moves" ] && [ $tries -lt $((moves * 3)) ]; do
    tries=$((tries + 1))
    mapfile -t free < <(paste -d' ' <(printf '%s\n' "${cells[@]}") <("$probe" pixels "${cells[@]}") |
      awk -v s="$spot" '$2 == s {print $1}')
    [ ${#free[@]} -gt 0 ] || break
    cell=${free[RANDOM % ${#free[@]}]}
    xdotool mousemove "${cell%,*}" "${cell#*,}" click 1
    # The tile shows at once and stays at least 100 ms: a move was made.
    for _ in $(seq 100); do
      seen=$("$probe" pixels "$cell")
      [ "$seen" != "$spot" ] && break
      sleep 0.01
    done
    [ "$seen" != "$spot" ] && done_moves=$((done_moves + 1))
    "$probe" settle "$win" 800 30000 >/dev/null || true
  done
  echo "$done_moves"
}

# ---- the others ----
# board PROGRAM: "X Y CELL N" of the board on this screen
board() {
  case $1 in
    five-or-more)
      # The free cells' colour; the board is the box around it.
      local x y w h
      read -r x y w h < <("$probe" find 7590ae)
      echo "$x $y $((w / 9)) 9"
      ;;
    klines)
      # Measured from its default theme at the two sizes; checked below by counting balls.
      case "$width"x"$height" in
        1024x768) echo "167 86 69 9" ;;
        3840x2160) echo "878 145 208 9" ;;
        *) echo "" ;;
      esac
      ;;
  esac
}
peer_game() {
  local win=$1 at=$2 done_moves=0 tries=0 balls before move
  "$probe" empty $at >"$work/empty.txt"
  before=""
  while [ $done_moves -lt "$moves" ] && [ $tries -lt $((moves * 3)) ]; do
    tries=$((tries + 1))
    mapfile -t move < <("$probe" pick $at "$work/empty.txt" "$RANDOM")
    balls=${move[0]#BALLS }
    [ -n "$before" ] && [ "$balls" != "$before" ] && done_moves=$((done_moves + 1))
    before=$balls
    [ $done_moves -lt "$moves" ] || break
    set -- ${move[1]}
    [ "$1" = MOVE ] || break
    xdotool mousemove "$2" "$3" click 1
    sleep 0.2
    xdotool mousemove "$4" "$5" click 1
    "$probe" settle "$win" 500 30000 >/dev/null || true
  done
  echo "$done_moves"
}

# measure PROGRAM WxH RUN: one program on a fresh screen; appends "key value" lines to results
measure() {
  local name=$1 size=$2 run=$3 pid first first_cpu win t0 t1 x0 x1 ready_ms played game_ms
  width=${size%x*} height=${size#*x}
  start_x "$size"
  local cmd=()
  case $name in
    calvorin) cmd=(env SDL_AUDIODRIVER=dummy "$game") ;;
    five-or-more) cmd=(env NO_AT_BRIDGE=1 /usr/games/five-or-more) ;;
    klines) cmd=(env NO_AT_BRIDGE=1 /usr/games/klines) ;;
  esac
  rm -f "$work/launch"
  "$probe" launch "${cmd[@]}" >"$work/launch" 2>>"$work/$name.log" &
  launch_pid=$!
  for _ in $(seq 6000); do
    [ -s "$work/launch" ] && break
    sleep 0.01
  done
  read -r pid first first_cpu <"$work/launch" || { echo "$name showed no window" >&2; return 1; }
  win=$("$probe" window)
  t0=$(now_ns)
  if [ "$name" = calvorin ]; then
    mapfile -t cells < <(calvorin_cells "$width" "$height")
    until calvorin_ready; do sleep 0.02; done
  else
    "$probe" fill "$win" "$width" "$height" 1000 60000 >/dev/null || true
  fi
  cpu_quiet "$pid"
  ready_ms=$(ms_since "$t0")
  local rss
  rss=$(rss_mb "$pid")

  t0=$(ticks "$pid")
  x0=$(ticks "$xvfb_pid")
  sleep "$idle_seconds"
  t1=$(ticks "$pid")
  x1=$(ticks "$xvfb_pid")
  local idle idle_x
  idle=$(pct $((t1 - t0)) $((idle_seconds * 1000)))
  idle_x=$(pct $((x1 - x0)) $((idle_seconds * 1000)))

  local started at=""
  if [ "$name" != calvorin ]; then
    at=$(board "$name")
    [ -n "$at" ] || { echo "no board for $name at $size" >&2; }
  fi
  t0=$(ticks "$pid")
  x0=$(ticks "$xvfb_pid")
  started=$(now_ns)
  if [ "$name" = calvorin ]; then
    played=$(calvorin_game "$win")
  elif [ -n "$at" ]; then
    played=$(peer_game "$win" "$at")
  else
    played=0
  fi
  game_ms=$(ms_since "$started")
  t1=$(ticks "$pid")
  x1=$(ticks "$xvfb_pid")
  local game_cpu game_x
  game_cpu=$(pct $((t1 - t0)) "$game_ms")
  game_x=$(pct $((x1 - x0)) "$game_ms")
  local cpu_s
  cpu_s=$(awk -v t=$((t1 - t0)) -v hz="$hz" 'BEGIN {printf "%.2f", t / hz}')

  printf '%-12s %-9s run %d: first window %6.1f ms (CPU %5.1f ms), ready +%5d ms, RSS %6s MB, idle %s %% (X %s %%), %2d moves in %5.1f s: %s CPU s = %s %% (X %s %%)\n' \
    "$name" "$size" "$run" "$first" "$first_cpu" "$ready_ms" "$rss" "$idle" "$idle_x" "$played" \
    "$(awk -v ms="$game_ms" 'BEGIN {printf "%.1f", ms / 1000}')" "$cpu_s" "$game_cpu" "$game_x"
  {
    echo "$name $size first $first"
    echo "$name $size first_cpu $first_cpu"
    echo "$name $size rss $rss"
    echo "$name $size idle $idle"
    echo "$name $size idle_x $idle_x"
    echo "$name $size game $game_cpu"
    echo "$name $size game_x $game_x"
    echo "$name $size moves $played"
  } >>"$work/results"
  stop_all
}

median() { # median NAME SIZE KEY
  awk -v n="$1" -v s="$2" -v k="$3" '$1 == n && $2 == s && $3 == k {print $4}' "$work/results" |
    sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

echo "Calvorin: $game"
echo "Five or More $(dpkg-query -W -f='${Version}' five-or-more), KLines $(dpkg-query -W -f='${Version}' klines)"
echo "$(nproc) cores: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
for run in $(seq "$runs"); do
  for size in $sizes; do
    for name in $programs; do
      measure "$name" "$size" "$run"
    done
  done
done

echo
echo "Medians of $runs runs, $moves moves a game; CPU in % of one core (the X server's in brackets):"
first_size=${sizes%% *}
header="| program | first window | RSS | idle CPU |"
rule="|---|---|---|---|"
for size in $sizes; do
  header+=" game CPU at $size |"
  rule+="---|"
done
echo "$header"
echo "$rule"
for name in $programs; do
  row="| $name | $(median "$name" "$first_size" first) ms ($(median "$name" "$first_size" first_cpu) ms CPU)"
  row+=" | $(median "$name" "$first_size" rss) MB"
  row+=" | $(median "$name" "$first_size" idle) % ($(median "$name" "$first_size" idle_x) %) |"
  for size in $sizes; do
    row+=" $(median "$name" "$size" game) % ($(median "$name" "$size" game_x) %) |"
  done
  echo "$row"
done
echo "(first window, RSS and idle CPU on the $first_size screen; per-run lines above for the rest)"
