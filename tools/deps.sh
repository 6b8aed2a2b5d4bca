#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Calvorin needs; does nothing when all are present.
# Usage: deps.sh run      what building and running the game needs (make run, make install)
#        deps.sh package  that and what `make package` needs
#        deps.sh windows  that and what the 64-bit Windows build, its zip, its installer and
#                         its tests under Wine need (make windows)
#        deps.sh web      that and what the browser's build, its site and its tests in Chromium
#                         need (make web)
#        deps.sh test     all of these and what the tests, benchmarks, fuzzers and generator
#                         need (make test)
# Exits 3, having installed nothing, when packages are missing and there is neither root nor
# sudo to install them.
set -euo pipefail

run_packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libx11-dev libxrandr-dev
  zlib1g-dev         # the saved game's checksum; the generator's PNGs
  fonts-dejavu-core  # the faces linked into the program (the labels', the pictures'); not
  fonts-dejavu-extra # needed at run time (DejaVuSans-BoldOblique is extra's)
  gettext            # msgfmt compiles the catalogs, the menu entry and the metadata
  po4a               # lays the translations of the manual page over the English one
)
package_packages=(
  dpkg-dev file # dpkg-shlibdeps computes Depends; CPack finds the program with file
)
test_packages=(
  lintian # the package test
  git     # the install test clones this tree
  mmdebstrap debian-archive-keyring # the fresh-root test builds plain Debian roots
  libgtest-dev libgmock-dev libbenchmark-dev
  valgrind libxdamage-dev
  libxtst-dev # bench/xprobe presses keys as a player would
  xvfb xdotool imagemagick x11-utils x11-xkb-utils openbox
  clang libclang-rt-dev
  desktop-file-utils appstream man-db # check the installed entry, metadata and manual page
  dbus-x11 # the end-to-end tests pass with a bus autolaunched or not; they ask for none
  locales # localedef makes the German and Russian locales the end-to-end tests play in
  mount   # the faces test mounts a tmpfs over the fonts; a minimal Debian has no mount
  xserver-xorg-video-dummy x11-xserver-utils # two monitors on Xorg's dummy driver; xrandr
)
# tools/windows-deps.sh builds the libraries from the source packages of the versions the Linux
# build links, which it reads from the -dev packages above.
windows_packages=(
  g++-mingw-w64-x86-64-posix
  dpkg-dev debian-archive-keyring # apt-get source unpacks with dpkg-source
  libfreetype-dev libharfbuzz-dev zlib1g-dev libgtest-dev
  wine wine64 # the cross-built tests, and the end-to-end runs, under Wine
  nsis zip unzip xz-utils
  xvfb xdotool imagemagick openbox x11-utils # the end-to-end runs under Wine
  locales                                    # localedef makes the German locale they compare
)
# tools/web-deps.sh builds the browser's libraries from the same source packages, with
# Debian's emscripten; the tests drive Debian's Chromium through playwright-core from npm.
web_packages=(
  emscripten binaryen
  node-acorn # emcc's optimiser parses the program's JavaScript with it
  dpkg-dev debian-archive-keyring
  libfreetype-dev libharfbuzz-dev zlib1g-dev
  chromium nodejs python3
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  windows) packages=("${run_packages[@]}" "${windows_packages[@]}") ;;
  web) packages=("${run_packages[@]}" "${web_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}") ;;
  *)
    echo "usage: $0 run|package|windows|web|test" >&2
    exit 2
    ;;
esac

# npm fetches playwright-core for the browser's tests. A node from elsewhere (NodeSource's, say)
# brings its own npm, which Debian's package would clash with: Debian's only where none is.
case "${1:-test}" in
  web | test) command -v npm >/dev/null || packages+=(npm) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  # Neither a minimal Debian nor every image has sudo: one line on what to run instead.
  if ! command -v sudo >/dev/null; then
    echo "tools/deps.sh: installing packages needs root, and there is no sudo: run as root" \
      "'apt-get install ${missing[*]}' (or install sudo and add yourself to group sudo), then" \
      "run this again" >&2
    exit 3
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
