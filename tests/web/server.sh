# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by tests/web/run.sh and bench/web.sh: the site served by Python's plain static server,
# with no headers of its own, as any static host serves it.

# start_static_server SITE DIR: serves SITE on 127.0.0.1 at a free port, which the server
# chooses itself and names in its first line (its log in DIR/server.log); sets server (its pid)
# and port. Returns 1 when it has not started within 10 s.
start_static_server() {
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >"$2/server.log" 2>&1 &
  server=$!
  port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$2/server.log" | head -n1)
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "the static server did not start: $(cat "$2/server.log")" >&2
  return 1
}
