#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks: the off-screen ones once, and the real-window ones on a 1920 x 1080 and
# on a 3840 x 2160 screen, each a private X server with no window manager.
# Usage: run.sh PATH/TO/calvorin_bench [benchmark options]
set -euo pipefail
source "$(dirname "$0")/../tools/xvfb.sh"
bench=$1
shift

work=$(mktemp -d)
xvfb_pid=""
stop_x() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
trap 'stop_x; rm -rf "$work"' EXIT

# start_x WIDTHxHEIGHTxDEPTH: an Xvfb on a free display, which DISPLAY then names.
start_x() {
  start_xvfb "$1" "$work" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
}

export SDL_AUDIODRIVER=dummy
start_x 1920x1080x24
"$bench" "$@"
stop_x
start_x 3840x2160x24
"$bench" --benchmark_filter='^Window_' "$@"
