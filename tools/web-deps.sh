#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries the browser's program links (SDL2, SDL2_ttf, FreeType, HarfBuzz, zlib)
# with Debian's emscripten, from Debian's source packages of the versions the Linux build
# links. Nothing else is downloaded: emscripten's own ports (which would download) are not
# used, and its prebuilt system libraries are taken as Debian ships them.
#
# The sources come through `apt-get source` with a private deb-src list and private apt state,
# so the machine's apt set-up stays as it was. The result is kept outside the clone, keyed by
# the versions, the compiler and this script's own text:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/calvorin/web-deps/KEY/prefix
# A second run finds it and only prints it.
#
# Usage: web-deps.sh   prints the prefix (include/, lib/, lib/pkgconfig/, licenses/) on its
#                      last line of standard output; the build's log goes to stderr.
# JOBS (default: the number of cores) sets make's parallel jobs.
set -euo pipefail

jobs=${JOBS:-$(nproc)}
# emcc's optimiser needs acorn, which Debian keeps here; the machine's node may not look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

t0=$(date +%s)
say() { echo "web-deps: [$(($(date +%s) - t0)) s] $*" >&2; }
# The versions, the cache and the fetching of the sources, as the other libraries' build does.
source "$(dirname "${BASH_SOURCE[0]}")/debian-sources.sh"

# Each source package by the binary package the Linux build takes it from (its -dev package):
# the version installed here is the version built for the browser.
declare -A from_binary=(
  [libsdl2]=libsdl2-dev
  [libsdl2-ttf]=libsdl2-ttf-dev
  [freetype]=libfreetype-dev
  [harfbuzz]=libharfbuzz-dev
  [zlib]=zlib1g-dev
)
sources=(zlib freetype harfbuzz libsdl2 libsdl2-ttf)

deps_list=web
debian_versions

if ! command -v emcc >/dev/null; then
  say "emcc is missing (tools/deps.sh web installs emscripten)"
  exit 1
fi
compiler=$(emcc --version | head -n1)
debian_cache_open web-deps "$compiler" "${BASH_SOURCE[0]}"

# ---- Fetch, through a private apt state ----------------------------------------------------
debian_fetch

# ---- Build ---------------------------------------------------------------------------------
# No -pthread anywhere: the page must run without SharedArrayBuffer, which a plain static
# host does not enable. HarfBuzz then has no mutex of its own (HB_NO_MT): the program has one
# thread in the browser.
export CFLAGS="-O2" CXXFLAGS="-O2"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# Every configure test is a whole link: linked unoptimised they take a fraction of the time.
cmake_web=(-DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS="-O0"
  -DBUILD_SHARED_LIBS=OFF)

say "zlib"
(
  cd "$work/src/zlib"
  emconfigure ./configure --static --prefix="$prefix" >&2
  emmake make -j"$jobs" libz.a >&2
  emmake make install >&2
  licence zlib LICENSE
)

say "FreeType"
(
  cd "$work/src/freetype"
  # As Debian builds it (no bzip2, no HarfBuzz), and without PNG and Brotli, which only colour
  # emoji and WOFF2 faces use; the faces we link are TrueType.
  emcmake cmake -S . -B build "${cmake_web[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_ROOT="$prefix" >&2
  cmake --build build -j"$jobs" >&2
  cmake --install build >&2
  licence freetype LICENSE.TXT docs/FTL.TXT
)

say "HarfBuzz"
(
  cd "$work/src/harfbuzz"
  # SDL2_ttf shapes its lines with HarfBuzz on Debian; so does the browser's program, that the
  # labels come out the same. Its FreeType helpers only.
  CFLAGS="$CFLAGS -DHB_NO_MT" CXXFLAGS="$CXXFLAGS -DHB_NO_MT" \
    emcmake cmake -S . -B build "${cmake_web[@]}" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG -DHB_NO_MT" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG -DHB_NO_MT" >&2
  cmake --build build -j"$jobs" >&2
  cmake --install build >&2
  # Written for the build machine's threads: no -pthread in the browser.
  sed -i 's/ *-pthread//g' "$prefix"/lib/pkgconfig/harfbuzz*.pc
  licence HarfBuzz COPYING
)

say "SDL2"
(
  cd "$work/src/libsdl2"
  # No threads (the page needs no SharedArrayBuffer); SDL's timers then run on the browser's
  # own timeouts.
  emcmake cmake -S . -B build "${cmake_web[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >&2
  cmake --build build -j"$jobs" >&2
  cmake --install build >&2
  sed -i 's/ *-pthread//g' "$prefix"/lib/pkgconfig/sdl2.pc
  licence SDL2 LICENSE.txt
)

say "SDL2_ttf"
(
  cd "$work/src/libsdl2-ttf"
  emcmake cmake -S . -B build "${cmake_web[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -Dharfbuzz_ROOT="$prefix" -DFreetype_ROOT="$prefix" >&2
  cmake --build build -j"$jobs" >&2
  cmake --install build >&2
  licence SDL2_ttf LICENSE.txt
  # Linked statically, it needs HarfBuzz and FreeType (and FreeType zlib) after it.
  ttf_version=${version[libsdl2-ttf]#*:}
  cat >"$prefix/lib/pkgconfig/SDL2_ttf.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_ttf
Description: TrueType font library for SDL2
Version: ${ttf_version%%+*}
Requires: sdl2 harfbuzz freetype2
Libs: -L\${libdir} -lSDL2_ttf
Cflags: -I\${includedir}/SDL2
EOF
)

# The linked faces' licence, from the package they are taken from, and emscripten's (its C
# and C++ libraries are linked in).
licence DejaVu /usr/share/doc/fonts-dejavu-core/copyright
licence emscripten /usr/share/doc/emscripten/copyright

debian_cache_close
