#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The source offered with the Windows program builds it: calvorin-VERSION-source.tar.xz holds
# the tree and, in libraries/, each linked library's Debian source package whole (every file
# its .dsc names); unpacked elsewhere, `make windows` in it builds the program, the zip and the
# installer, and (when this tree's packages are of the archive's commit) the same bytes.
# Usage: source_archive.sh ARCHIVE BINARY_DIR NAME
source "$(dirname "$0")/../lib.sh"
archive=$1 bin=$2 name=$3
t0=$(date +%s)
[ -f "$archive" ] || fail "no $archive"
tar -xJf "$archive" -C "$work"
tree=$(echo "$work"/calvorin-*-source)
[ -f "$tree/Makefile" ] && [ -f "$tree/tools/windows-deps.sh" ] || fail "the archive holds no tree"
for library in zlib freetype harfbuzz libsdl2 libsdl2-ttf gettext; do
  dsc=$(ls "$tree/libraries/${library}_"*.dsc 2>/dev/null | head -n1)
  [ -n "$dsc" ] || fail "no source package of $library in libraries/"
  for f in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$dsc"); do
    [ -s "$tree/libraries/$f" ] || fail "libraries/ lacks $f, which ${dsc##*/} names"
  done
done
(cd "$tree" && JOBS=${JOBS:-4} make windows) >"$work/make.log" 2>&1 ||
  fail "make windows in the unpacked source failed: $(grep -m5 -iE 'error' "$work/make.log" || tail -20 "$work/make.log")"
for f in "$name/calvorin.exe" "$name.zip" "$name-setup.exe"; do
  [ -s "$tree/build-windows/$f" ] || fail "make windows in the unpacked source made no $f"
done
same=""
if [ "$(cat "$bin/windows/epoch")" = "$(cat "$tree/SOURCE_DATE_EPOCH")" ]; then
  for f in "$name/calvorin.exe" "$name.zip" "$name-setup.exe"; do
    cmp -s "$bin/$f" "$tree/build-windows/$f" || fail "$f built from the archive differs from this tree's"
  done
  same=", the same bytes as this tree's"
fi
echo "source archive: $(stat -c %s "$archive") bytes; built from itself in $(($(date +%s) - t0)) s$same"
