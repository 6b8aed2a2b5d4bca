#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out calvorin-VERSION-source.tar.xz, the source of the Windows program: the game's tree at
# the commit HEAD names (as git archive gives it) and, in libraries/, the Debian source packages
# (.dsc, upstream tarballs, Debian's patches) of every library linked into calvorin.exe, which
# tools/windows-deps.sh fetched and built, with the one change it makes to gettext in its own
# text. The same commit and libraries give the same bytes; a second run for them does nothing.
# A tree without history (one unpacked from such an archive) makes none.
# Usage: source-archive.sh SOURCE_DIR DEPS_PREFIX VERSION OUT
set -euo pipefail
src=$1 deps=$2 version=$3 out=$4
if ! commit=$(git -C "$src" rev-parse --verify -q HEAD 2>/dev/null); then
  echo "source-archive: $src has no git history: no source archive made" >&2
  exit 0
fi
[ -d "$deps/sources" ] || { echo "source-archive: no $deps/sources" >&2; exit 1; }
stamp="$commit $(cd "$deps/sources" && sha256sum -- * | sha256sum | cut -c1-16)"
if [ -f "$out" ] && [ "$(cat "$out.stamp" 2>/dev/null)" = "$stamp" ]; then exit 0; fi
epoch=$(git -C "$src" log -1 --format=%ct "$commit")
name=calvorin-$version-source
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
git -C "$src" archive --format=tar --prefix="$name/" "$commit" | tar xf - -C "$stage"
# Built from the archive, the packages take their time stamps from here instead of the history.
echo "$epoch" >"$stage/$name/SOURCE_DATE_EPOCH"
mkdir "$stage/$name/libraries"
cp "$deps"/sources/* "$deps/licenses/versions.txt" "$stage/$name/libraries/"
find "$stage/$name" -exec touch -h -d "@$epoch" {} +
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
  --format=gnu -cf - "$name" | xz -T1 -3 >"$out.new"
mv "$out.new" "$out"
echo "$stamp" >"$out.stamp"
