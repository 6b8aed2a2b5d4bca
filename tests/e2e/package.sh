#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`'s Debian package: built by CPack into a scratch folder, passed by lintian with
# no error and no warning, unpacked and installed with dpkg into a scratch root (a dpkg
# database of its own), and every file found in place under /usr.
# Usage: package.sh CPACK BUILD_DIR HELP_PAGE VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cpack=$1
build=$2
help_page=$3
version=$4
app_id=$5
source "$(dirname "$0")/installed_files.sh"
keep_install_records "$build"

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=("$work"/out/calvorin_"$version"_*.deb)
[ -f "${deb[0]}" ] || fail "no package calvorin_${version}_*.deb: $(ls "$work/out")"
for field in "Package calvorin" "Version $version" "Section games"; do
  [ "$(dpkg-deb -f "${deb[0]}" "${field%% *}")" = "${field#* }" ] ||
    fail "${field%% *} is '$(dpkg-deb -f "${deb[0]}" "${field%% *}")'"
done
# Depends is computed from the program's libraries, with the versions their symbols need.
depends=$(dpkg-deb -f "${deb[0]}" Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-ttf-2.0-0; do
  printf '%s\n' "$depends" | tr ',' '\n' | grep -q "^ *$library (>= [0-9][^)]*)$" ||
    fail "Depends names no $library with a version: $depends"
done
# Every description line within 80 columns, as lintian wants it too.
dpkg-deb -f "${deb[0]}" Description | awk 'length > 80 { exit 1 }' ||
  fail "a description line is longer than 80 columns"

# lintian: nothing above its hints (no error, no warning).
lintian --fail-on error,warning "${deb[0]}" >"$work/lintian.txt" 2>"$work/lintian.err" ||
  fail "lintian:$(printf '\n')$(cat "$work/lintian.txt" "$work/lintian.err")"
grep -q '^[EW]: ' "$work/lintian.txt" && fail "lintian:$(printf '\n')$(cat "$work/lintian.txt")"

# The program where the desktop's games are.
dpkg-deb -x "${deb[0]}" "$work/unpacked"
[ -x "$work/unpacked/usr/games/calvorin" ] || fail "the package has no /usr/games/calvorin"
[ ! -e "$work/unpacked/usr/bin" ] || fail "the package has /usr/bin: $(ls "$work/unpacked/usr/bin")"

# A root with a dpkg database of its own; the game's libraries are not looked for there.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# Every file, even where this system's dpkg leaves some out (minimal images skip manual pages).
dpkg --root="$root" --force-depends --force-not-root --path-include='*' -i "${deb[0]}" \
  >"$work/dpkg.log" 2>&1 ||
  fail "dpkg could not install the package: $(cat "$work/dpkg.log")"
# Read whole before grep looks: grep -q stops at the first match, and under pipefail the
# writer that it cut off would fail the test.
dpkg --root="$root" -s calvorin >"$work/status.txt" 2>/dev/null || true
grep -q '^Status: install ok installed' "$work/status.txt" ||
  fail "dpkg does not list the package as installed"
mkdir -p "$work/files"
# Compare what dpkg laid out under /usr with an installation's files.
cp -a "$root/usr" "$work/files/"
check_installed "$work/files" /usr "$app_id" "$version" "$help_page"
dpkg --root="$root" -L calvorin >"$work/listed.txt"
grep -qx "/usr/games/calvorin" "$work/listed.txt" || fail "dpkg does not list /usr/games/calvorin"
echo "package: ok"
