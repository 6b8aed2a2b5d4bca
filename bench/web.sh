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
source "$here/../tests/web/server.sh"
start_static_server "$site" "$work" || exit 1
node "$here/web_bench.js" "http://127.0.0.1:$port/" "$modules" "$(command -v chromium)"
