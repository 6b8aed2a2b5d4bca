#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser's figures (bench/web_bench.js) for the site of WEB_BUILD/site/, served by Python's
# plain static server on 127.0.0.1; playwright-core as tests/web/run.sh installs it.
# Usage: web.sh WEB_BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "$1/site" && pwd)
modules=$(bash "$here/../tests/web/run.sh" --modules)
work=$(mktemp -d)
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -n1)
  [ -n "$port" ] && break
  sleep 0.1
done
node "$here/web_bench.js" "http://127.0.0.1:$port/" "$modules" "$(command -v chromium)"
