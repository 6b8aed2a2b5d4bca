#!/usr/bin/env bash
# `make package`'s Debian package: built by CPack into a scratch folder, installed with dpkg
# into a scratch root (a dpkg database of its own), and every file found in place under /usr.
# Usage: package.sh CPACK BUILD_DIR HELP_PAGE VERSION APP_ID
source "$(dirname "$0")/lib.sh"
cpack=$1
build=$2
help_page=$3
version=$4
app_id=$5
source "$(dirname "$0")/installed_files.sh"

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=("$work"/out/calvorin_"$version"_*.deb)
[ -f "${deb[0]}" ] || fail "no package calvorin_${version}_*.deb: $(ls "$work/out")"
for field in "Package calvorin" "Version $version" "Section games"; do
  [ "$(dpkg-deb -f "${deb[0]}" "${field%% *}")" = "${field#* }" ] ||
    fail "${field%% *} is '$(dpkg-deb -f "${deb[0]}" "${field%% *}")'"
done
dpkg-deb -f "${deb[0]}" Depends | grep -q libsdl2-ttf || fail "the package does not depend on SDL_ttf"

# A root with a dpkg database of its own; the game's libraries are not looked for there.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# Every file, even where this system's dpkg leaves some out (minimal images skip manual pages).
dpkg --root="$root" --force-depends --force-not-root --path-include='*' -i "${deb[0]}" \
  >"$work/dpkg.log" 2>&1 ||
  fail "dpkg could not install the package: $(cat "$work/dpkg.log")"
dpkg --root="$root" -s calvorin 2>/dev/null | grep -q '^Status: install ok installed' ||
  fail "dpkg does not list the package as installed"
mkdir -p "$work/files"
# Compare what dpkg laid out under /usr with an installation's files.
cp -a "$root/usr" "$work/files/"
check_installed "$work/files" /usr "$app_id" "$version" "$help_page"
dpkg --root="$root" -L calvorin | grep -q "^/usr/bin/calvorin$" || fail "dpkg does not list /usr/bin/calvorin"
echo "package: ok"
