#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two builds of one commit in two folders give the same bytes: the tree's files copied into a
# folder of another name and length, the Windows program, its zip and its installer built
# there from scratch (the same libraries and time stamp), and each compared with this tree's.
# Usage: reproducible.sh SOURCE_DIR BINARY_DIR DEPS_PREFIX HOST_ASSETGEN NAME
source "$(dirname "$0")/../lib.sh"
src=$1 bin=$2 deps=$3 assetgen=$4 name=$5
t0=$(date +%s)
copy=$work/elsewhere/a-longer-folder-name/calvorin
mkdir -p "$copy"
# The tracked files as they are in this tree, which its build was made from.
(cd "$src" && git ls-files -z | xargs -0 tar cf -) | tar xf - -C "$copy"
# The time stamp this tree's packages took (the commit's when they were made); the copy has no
# history to take it from.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(cat "$bin/windows/epoch")
cmake -S "$copy" -B "$copy/out" -DCMAKE_TOOLCHAIN_FILE="$copy/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVORIN_WIN64_DEPS="$deps" \
  -DCALVORIN_HOST_ASSETGEN="$assetgen" -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 ||
  fail "the copy did not configure: $(tail -20 "$work/configure.log")"
cmake --build "$copy/out" -j"${JOBS:-4}" >"$work/build.log" 2>&1 ||
  fail "the copy did not build: $(grep -m5 -iE "error" "$work/build.log" || tail -20 "$work/build.log")"
for f in "$name/calvorin.exe" "$name.zip" "$name-setup.exe"; do
  cmp "$bin/$f" "$copy/out/$f" >"$work/cmp" 2>&1 ||
    fail "$f differs between the two builds ($(cmp -l "$bin/$f" "$copy/out/$f" 2>/dev/null | wc -l) bytes): $(cat "$work/cmp")"
done
! grep -qa -e "$copy" -e "$src" -e "$bin" "$copy/out/$name/calvorin.exe" ||
  fail "calvorin.exe names a folder of the build"
echo "reproducible: calvorin.exe $(stat -c %s "$bin/$name/calvorin.exe"), the zip $(stat -c %s "$bin/$name.zip"), the installer $(stat -c %s "$bin/$name-setup.exe") bytes, the same from both folders; the second build took $(($(date +%s) - t0)) s"
