#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser's tests: the site of WEB_BUILD/site/ served by Python's plain static server on
# 127.0.0.1 (no headers of its own, as any web host), played in Debian's Chromium by
# tests/web/play.js through playwright-core, which npm installs once, at the version below,
# outside the clone (no browser is downloaded: the test drives the chromium on PATH).
# With the Linux tree's calvorin-render-screens and catalogs, the German settings screen is
# compared pixel for pixel with the Linux program's.
# Usage: run.sh WEB_BUILD [RENDER_SCREENS LOCALE_DIR]
#        run.sh --modules   installs playwright-core if need be, prints its node_modules
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
render=${2:-}
locale_dir=${3:-}
playwright_version=1.66.1
modules=${XDG_CACHE_HOME:-$HOME/.cache}/calvorin/web-test/$playwright_version
if [ ! -f "$modules/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$modules"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --no-save \
    --prefix "$modules" "playwright-core@$playwright_version" >&2
fi
if [ "${1:-}" = --modules ]; then
  echo "$modules/node_modules"
  exit 0
fi
build=$(cd "$1" && pwd)
command -v chromium >/dev/null || { echo "chromium is missing (tools/deps.sh web installs it)" >&2; exit 1; }

work=$(mktemp -d)
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  # CALVORIN_WEB_SHOTS: a folder that keeps the screenshots along the way.
  [ -z "${CALVORIN_WEB_SHOTS:-}" ] || cp "$work"/*.png "$CALVORIN_WEB_SHOTS"/ 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/server.sh"
start_static_server "$build/site" "$work" || exit 1
reference=()
if [ -n "$render" ]; then
  # LANGUAGE in C.UTF-8 picks the catalog without a German locale on the machine.
  env -u LC_MESSAGES LC_ALL=C.UTF-8 LANGUAGE=de "$render" "$locale_dir" "$work/reference" \
    >"$work/render.log" 2>&1 || { echo "the reference screens: $(cat "$work/render.log")" >&2; exit 1; }
  reference=("$work/reference")
fi
CALVORIN_CHROMIUM=$(command -v chromium) node "$here/play.js" "http://127.0.0.1:$port/" \
  "$here/../../assets" "$modules/node_modules" "$work" "${reference[@]}"
