#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries the 64-bit Windows program links statically (SDL2, SDL2_ttf, FreeType,
# HarfBuzz, zlib, gettext's libintl) and googletest for the headless tests under Wine, with mingw-w64,
# from Debian's source packages of the versions the Linux build links. Nothing else is
# downloaded and no prebuilt Windows library is used.
#
# The sources come through `apt-get source` with a private deb-src list and private apt state,
# so the machine's apt set-up stays as it was. The result is kept outside the clone, keyed by
# the versions, the compiler and this script's own text:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/calvorin/win64-deps/KEY/prefix
# A second run finds it and only prints it.
#
# Usage: windows-deps.sh   prints the prefix (include/, lib/, lib/pkgconfig/, licenses/) on
#                          its last line of standard output; the build's log goes to stderr.
# JOBS (default: the number of cores) sets make's parallel jobs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
triplet=x86_64-w64-mingw32
jobs=${JOBS:-$(nproc)}

t0=$(date +%s)
say() { echo "windows-deps: [$(($(date +%s) - t0)) s] $*" >&2; }
# The versions, the cache and the fetching of the sources, as the other libraries' build does.
source "$(dirname "${BASH_SOURCE[0]}")/debian-sources.sh"

# Each source package by the binary package the Linux build takes it from (its -dev package):
# the version installed here is the version built for Windows.
declare -A from_binary=(
  [libsdl2]=libsdl2-dev
  [libsdl2-ttf]=libsdl2-ttf-dev
  [freetype]=libfreetype-dev
  [harfbuzz]=libharfbuzz-dev
  [zlib]=zlib1g-dev
  [gettext]=gettext
  [googletest]=libgtest-dev
)
sources=(zlib freetype harfbuzz libsdl2 libsdl2-ttf gettext googletest)

deps_list=windows
debian_versions

compiler=$("$triplet-g++-posix" --version | head -n1)
debian_cache_open win64-deps "$compiler" "${BASH_SOURCE[0]}"

# ---- Fetch, through a private apt state ----------------------------------------------------
debian_fetch
# The source packages themselves (the .dsc, the upstream tarball, Debian's patches), which the
# game's source archive offers beside its own; googletest is linked into the tests alone.
mkdir -p "$prefix/sources"
for s in "${sources[@]}"; do
  [ "$s" != googletest ] || continue
  for f in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "${dsc_of[$s]}") "${dsc_of[$s]}"; do
    cp "$f" "$prefix/sources/"
  done
done

# ---- Build ---------------------------------------------------------------------------------
export CC=$triplet-gcc-posix CXX=$triplet-g++-posix AR=$triplet-gcc-ar-posix
export RANLIB=$triplet-gcc-ranlib-posix RC=$triplet-windres WINDRES=$triplet-windres
# No path of this machine in what is linked into the program: the cache lies under the
# builder's home, and SDL's asserts name their source files.
export CFLAGS="-O2 -ffile-prefix-map=$out=/calvorin-deps"
export CXXFLAGS="$CFLAGS"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# The libraries' own CMake builds take this toolchain (the game's, cmake/mingw-w64.cmake, may
# change without the libraries being built again).
toolchain=$work/toolchain.cmake
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $CC)
set(CMAKE_CXX_COMPILER $CXX)
set(CMAKE_RC_COMPILER $RC)
set(CMAKE_AR $AR CACHE FILEPATH "")
set(CMAKE_RANLIB $RANLIB CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/$triplet $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
cmake_cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)

say "zlib"
(
  cd "$work/src/zlib"
  CHOST=$triplet ./configure --static --prefix="$prefix" >&2
  make -j"$jobs" libz.a >&2
  make install >&2
  licence zlib LICENSE
)

say "FreeType"
(
  cd "$work/src/freetype"
  # As Debian builds it (no bzip2, no HarfBuzz), and without PNG and Brotli, which only
  # colour emoji and WOFF2 faces use; the faces we link are TrueType.
  ./configure --host=$triplet --prefix="$prefix" --disable-shared --enable-static \
    --with-zlib=yes --without-bzip2 --without-harfbuzz --without-png --without-brotli \
    --without-librsvg >&2
  make -j"$jobs" >&2
  make install >&2
  licence freetype LICENSE.TXT docs/FTL.TXT
)

say "HarfBuzz"
(
  cd "$work/src/harfbuzz"
  # SDL2_ttf shapes its lines with HarfBuzz on Debian; so does the Windows build, that the
  # labels come out the same. Its FreeType helpers only: no GLib, ICU or Graphite, which
  # Latin, Greek and Cyrillic lines do not need.
  cmake -S . -B build "${cmake_cross[@]}" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF >&2
  cmake --build build -j"$jobs" >&2
  cmake --install build >&2
  licence HarfBuzz COPYING
)

say "SDL2"
(
  cd "$work/src/libsdl2"
  cmake -S . -B build "${cmake_cross[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_STATIC_PIC=OFF >&2
  cmake --build build -j"$jobs" >&2
  cmake --install build >&2
  licence SDL2 LICENSE.txt
)

say "SDL2_ttf"
(
  cd "$work/src/libsdl2-ttf"
  cmake -S . -B build "${cmake_cross[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" >&2
  cmake --build build -j"$jobs" >&2
  cmake --install build >&2
  licence SDL2_ttf LICENSE.txt
  # Its CMake build writes no .pc on Windows; the program's build asks pkg-config. Linked
  # statically, it needs HarfBuzz and FreeType (and FreeType zlib) after it.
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

say "libintl (gettext-runtime/intl)"
(
  cd "$work/src/gettext"
  # Debian's patches leave configure.ac newer than what autoconf made from it; the made files
  # are right for the patched sources (Debian's build regenerates them alike), so they are
  # marked newest rather than made again with the autotools.
  find . -name aclocal.m4 -exec touch {} +
  find . -name configure -exec touch {} +
  find . \( -name Makefile.in -o -name config.h.in \) -exec touch {} +
  # mingw-w64 declares _wgetcwd in <direct.h>, which dcigettext.c does not include; called
  # undeclared, its pointer would be cut to an int.
  sed -i 's|^#include "gettextP.h"$|#include "gettextP.h"\n#ifdef _WIN32\nextern wchar_t *_wgetcwd (wchar_t *, int);\n#endif|' \
    gettext-runtime/intl/dcigettext.c
  cd gettext-runtime
  # libintl alone: no iconv (the catalogs are UTF-8, as the program asks), none of the
  # programs, C#, Java or libasprintf.
  # Configured for a prefix of the same name on every machine, which only names libintl's
  # fallback folder of catalogs (the game names its own, beside the program), and installed
  # into the real one.
  am_cv_func_iconv=no ./configure --host=$triplet --prefix=/calvorin-deps --disable-shared \
    --enable-static --disable-libasprintf --disable-java --disable-csharp --disable-c++ \
    --disable-openmp --enable-threads=windows --without-libiconv-prefix \
    --disable-dependency-tracking >&2
  make -C intl -j"$jobs" >&2
  make -C intl install prefix="$prefix" >&2
  licence libintl intl/COPYING.LIB
)

say "googletest"
(
  cd "$work/src/googletest"
  cmake -S . -B build "${cmake_cross[@]}" -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON >&2
  cmake --build build -j"$jobs" >&2
  cmake --install build >&2
)

# The linked faces' licence, from the package they are taken from, and the MinGW-w64
# runtime's (winpthreads is linked in).
licence DejaVu /usr/share/doc/fonts-dejavu-core/copyright
licence mingw-w64 /usr/share/doc/mingw-w64-common/copyright

debian_cache_close
