#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What `make install` leaves in the build folder, and how `make uninstall` reads it.
# Usage: installed.sh install BUILD PREFIX DESTDIR  lays the built tree out (cmake --install,
#                                                   stripped), then records it; an install that
#                                                   fails takes back the files and folders it
#                                                   had made
#        installed.sh record BUILD PREFIX DESTDIR   after cmake --install: notes beside its
#                                                   manifest the PREFIX, the DESTDIR and the
#                                                   manifest's checksum
#        installed.sh remove BUILD PREFIX DESTDIR   removes the files of that manifest under
#                                                   DESTDIR, then the folders that the installs
#                                                   to this place made and that are left empty
# cmake --install (and CPack, which runs it for `make package`) rewrites BUILD/install_manifest.txt
# with whatever it laid out last and wherever; a manifest that is not the one `make install`
# noted for the same PREFIX and DESTDIR is refused, rather than its files removed from /usr.
set -euo pipefail

mode=$1
build=$2
prefix=$3
destdir=$4
manifest=$build/install_manifest.txt
record=$build/install_manifest.from
folders=$build/install_folders.txt

# The record's lines for a manifest: where it was laid out, and its checksum.
record_of() {
  printf 'PREFIX=%s\nDESTDIR=%s\n' "$prefix" "$destdir"
  sha256sum <"$manifest" | cut -d' ' -f1
}

refuse() {
  echo "make uninstall: $*; nothing was removed." >&2
  exit 1
}

case $mode in
  install)
    # cmake --install writes its manifest only when it ends well: what a failed one laid out
    # is read from its log, and the folders it made from the lines it added to $folders.
    log=$build/install.log
    made_before=$( [ -f "$folders" ] && wc -l <"$folders" || echo 0)
    status=0
    DESTDIR="$destdir" CALVORIN_INSTALL_FOLDERS="$(realpath "$build")/install_folders.txt" \
      cmake --install "$build" --prefix "$prefix" --strip 2>&1 | tee "$log" || status=$?
    if [ "$status" -ne 0 ]; then
      sed -n 's/^-- Installing: //p' "$log" | xargs -d '\n' -r rm -f --
      if [ -f "$folders" ]; then
        tail -n +"$((made_before + 1))" "$folders" | sort -ru |
          xargs -d '\n' -r rmdir --ignore-fail-on-non-empty -- 2>/dev/null || true
        head -n "$made_before" "$folders" >"$folders.kept"
        mv "$folders.kept" "$folders"
      fi
      echo "make install failed (above); the files and folders it had made are removed again." >&2
      exit 1
    fi
    record_of >"$record"
    ;;
  record)
    record_of >"$record"
    ;;
  remove)
    [ -f "$manifest" ] || { echo "nothing installed from $build"; exit 1; }
    [ -f "$record" ] ||
      refuse "$manifest was not written by \`make install\` (there is no $record)"
    noted=$(cat "$record")
    noted_place=$(sed -n '1,2p' "$record" | tr '\n' ' ')
    if [ "$(sed -n '1,2p' "$record")" != "$(record_of | sed -n '1,2p')" ]; then
      refuse "the last \`make install\` from $build was ${noted_place% }, not" \
        "PREFIX=$prefix DESTDIR=$destdir; give those"
    fi
    [ "$noted" = "$(record_of)" ] ||
      refuse "$manifest changed after \`make install ${noted_place% }\` (\`make package\` or" \
        "another cmake --install from $build rewrote it); install again, then uninstall"
    sed "s|^|$destdir|" "$manifest" | xargs -d '\n' -r rm -fv --
    # The folders of this place only, those at or under DESTDIR/PREFIX and those above it,
    # deepest first; the lines of other places stay for their own uninstall.
    if [ -f "$folders" ]; then
      place=${destdir%/}${prefix%/}
      here() { case $place/ in "$1"/*) return 0 ;; esac; case $1/ in "$place"/*) return 0 ;; esac; return 1; }
      : >"$folders.left"
      sort -ru "$folders" | while IFS= read -r folder; do
        if ! here "$folder"; then
          echo "$folder" >>"$folders.left"
        elif [ -d "$folder" ]; then
          rmdir -v --ignore-fail-on-non-empty -- "$folder"
        fi
      done
      if [ -s "$folders.left" ]; then mv "$folders.left" "$folders"; else rm -f "$folders.left" "$folders"; fi
    fi
    rm -f "$manifest" "$record"
    ;;
  *)
    echo "usage: $0 install|record|remove BUILD PREFIX DESTDIR" >&2
    exit 2
    ;;
esac
