# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end tests and the benchmark scripts: a private X server.
set -euo pipefail

# start_xvfb SCREEN DIR [XVFB_ARGS...]: an Xvfb of SCREEN (WIDTHxHEIGHTxDEPTH) on a free
# display, its log in DIR/xvfb.log; sets xvfb_pid and exports DISPLAY. Returns 1 when the
# server has not come up within 10 s.
start_xvfb() {
  local screen=$1 dir=$2
  shift 2
  rm -f "$dir/display"
  exec 3>"$dir/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 500); do
    [ -s "$dir/display" ] && break
    sleep 0.02
  done
  [ -s "$dir/display" ] || return 1
  export DISPLAY=":$(head -n1 "$dir/display")"
}
