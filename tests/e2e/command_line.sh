#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line of the real program, with no display at all: --help and --version answer
# on stdout with status 0, anything else is refused on stderr with status 2.
# Usage: command_line.sh PATH/TO/calvorin VERSION
set -euo pipefail
game=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# args | status | stdout's first line | stderr's first line (empty: nothing at all)
cases=(
  "--help|0|Usage: calvorin [OPTION]...|"
  "-h|0|Usage: calvorin [OPTION]...|"
  "--version|0|calvorin $version|"
  "-V|0|calvorin $version|"
  "--full|2||calvorin: unknown option '--full'"
  "--help --nope|2||calvorin: unknown option '--nope'"
  "scores.txt|2||calvorin: unexpected argument 'scores.txt'"
  "--scale 5000|2||calvorin: --scale takes a number from 1 to 1000 in steps of 0.05, not '5000'"
  "--scale 1.33|2||calvorin: --scale takes a number from 1 to 1000 in steps of 0.05, not '1.33'"
  "--scale 2.35 --version|0|calvorin $version|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r args status out err <<<"$c"
  read -ra argv <<<"$args"
  rc=0
  # No display: a program that tried to open a window would fail here.
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= timeout 10 "$game" "${argv[@]}" \
    >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" = "$status" ] || fail "$args: status $rc, expected $status; stderr: $(cat "$work/err")"
  [ "$(head -n1 "$work/out")" = "$out" ] || fail "$args: stdout '$(head -n1 "$work/out")'"
  [ "$(head -n1 "$work/err")" = "$err" ] || fail "$args: stderr '$(head -n1 "$work/err")'"
  if [ "$status" = 2 ]; then
    [ "$(wc -l <"$work/err")" -eq 2 ] && [ "$(sed -n 2p "$work/err")" = "Try 'calvorin --help' for more information." ] ||
      fail "$args: stderr is not one line and the hint: $(cat "$work/err")"
  fi
  [ "$out" != "calvorin $version" ] || [ "$(wc -l <"$work/out")" -eq 1 ] ||
    fail "$args: more than the version on stdout"
  echo "ok: calvorin $args -> $rc"
done
# A display that cannot be opened: our line in the player's language, SDL's own words on the
# next, not inside ours.
rc=0
env -u WAYLAND_DISPLAY DISPLAY=:9999 SDL_VIDEODRIVER=x11 LANG=C.UTF-8 LANGUAGE=de timeout 10 \
  "$game" >"$work/out" 2>"$work/err" || rc=$?
[ "$rc" = 1 ] && [ "$(wc -l <"$work/err")" -eq 2 ] &&
  [ "$(sed -n 1p "$work/err")" = "calvorin: der Bildschirm kann nicht geöffnet werden" ] &&
  sed -n 2p "$work/err" | grep -q '^calvorin: SDL: .' ||
  fail "no display: status $rc, stderr: $(cat "$work/err")"
echo "ok: no display -> our line and SDL's"
# A full stdout is an error, not a silent success.
if [ -w /dev/full ]; then
  rc=0
  env -u DISPLAY "$game" --help >/dev/full 2>/dev/null || rc=$?
  [ "$rc" -ne 0 ] || fail "--help into a full device reported success"
fi
echo "command_line: ok"
