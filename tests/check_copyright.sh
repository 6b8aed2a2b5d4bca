#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's words name every library the program links or loads.
# Usage: check_copyright.sh linux PROGRAM COPYRIGHT SOURCE_DIR
#          every library ldd lists for PROGRAM, and every one the sources dlopen, is named in
#          the copyright file (by its file's name: libharfbuzz for libharfbuzz.so.0).
#        check_copyright.sh windows LINK_FOLDER PACKAGE_FOLDER DEPS_PREFIX
#          every library archive from DEPS_PREFIX that the program's link command (link.txt
#          and its response files in LINK_FOLDER) links in statically has its licence in
#          PACKAGE_FOLDER/licenses/ and is named in PACKAGE_FOLDER/README.txt; the rest is
#          Windows' import libraries and the MinGW-w64 runtime, whose licence is there too.
set -euo pipefail
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
# True when the text of file $2 names $1 as a word of its own (a name such as libX11 is not
# found inside libX11-xcb, nor libpng inside libpng16).
names() {
  local pattern
  pattern=$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g')
  grep -qiE "(^|[^A-Za-z0-9_+-])${pattern}([^A-Za-z0-9_+-]|\$)" "$2"
}

case ${1:-} in
  linux)
    program=$2 copyright=$3 root=$4
    [ -x "$program" ] || { echo "FAIL: no program $program" >&2; exit 1; }
    listed=$(ldd "$program")
    # The library file names without their versions: libSDL2-2.0.so.0 is libSDL2,
    # libglib-2.0.so.0 libglib, libpng16.so.16 libpng16. The kernel's vDSO and the dynamic
    # loader are no libraries of a package's.
    libraries=$(awk '$1 !~ /^\// && $1 !~ /^linux-vdso/ { print $1 }' <<<"$listed" |
      sed -E 's/\.so(\.[0-9.]*)?$//; s/-[0-9][0-9.]*$//' | sort -u)
    [ "$(wc -l <<<"$libraries")" -ge 5 ] || fail "ldd lists too few libraries: $listed"
    grep -q 'libharfbuzz' <<<"$libraries" || fail "ldd does not list HarfBuzz: $listed"
    loaded=$(grep -ho 'dlopen("lib[^"]*"' "$root"/platform/*.cpp |
      sed -E 's/dlopen\("//; s/"$//; s/\.so(\.[0-9.]*)?$//' | sort -u)
    [ -n "$loaded" ] || fail "no library opened with dlopen found in platform/"
    for library in $libraries $loaded; do
      names "$library" "$copyright" ||
        fail "$library (ldd $(basename "$program"), or dlopen) is not named in $copyright"
    done
    [ "$failed" = 1 ] || echo "$(wc -w <<<"$libraries $loaded") libraries, each named in $(basename "$copyright")"
    ;;
  windows)
    folder=$2 package=$3 deps=$4
    [ -f "$folder/link.txt" ] || { echo "FAIL: no link command in $folder" >&2; exit 1; }
    readme=$package/README.txt
    commands=("$folder/link.txt")
    for rsp in "$folder"/*.rsp; do [ -f "$rsp" ] && commands+=("$rsp"); done
    archives=$(cat "${commands[@]}" | tr ' "' '\n\n' | grep -F "$deps/" | grep -E '/lib[^/]*\.a$' |
      sed -E 's|.*/lib||; s|\.a$||' | sort -u)
    grep -qx harfbuzz <<<"$archives" || fail "the link command links no HarfBuzz: $link"
    for archive in $archives; do
      # The archives' names as their licence folders and the README name the libraries.
      case $archive in
        SDL2main) library=SDL2 ;;
        z) library=zlib ;;
        intl) library=libintl ;;
        *) library=$archive ;;
      esac
      found=$(find "$package/licenses" -maxdepth 1 -type d -iname "$library" | head -1)
      [ -n "$found" ] && [ -n "$(ls -A "$found")" ] ||
        fail "lib$archive.a is linked, but $package/licenses/ has no $library/"
      names "$library" "$readme" || fail "lib$archive.a is linked, but README.txt does not name $library"
    done
    if grep -q -- '-static' "$folder/link.txt"; then
      [ -n "$(ls -A "$package/licenses/mingw-w64" 2>/dev/null)" ] ||
        fail "the MinGW-w64 runtime is linked in, but its licence is not in licenses/"
      names MinGW-w64 "$readme" || fail "README.txt does not name the MinGW-w64 runtime"
    fi
    [ "$failed" = 1 ] || echo "$(wc -w <<<"$archives") archives linked, each with its licence and named in README.txt"
    ;;
  *)
    echo "usage: check_copyright.sh linux PROGRAM COPYRIGHT SOURCE_DIR |" \
      "windows LINK_FOLDER PACKAGE_FOLDER DEPS_PREFIX" >&2
    exit 2
    ;;
esac
exit $failed
