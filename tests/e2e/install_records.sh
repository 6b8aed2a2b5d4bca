#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make uninstall` removes the installation it is asked for and nothing else, whatever else was
# installed or packaged from the same tree meanwhile: a staged install A under /usr/local, then
# the install test (its own install and uninstall under /usr) and the package test. An
# uninstall with another PREFIX or DESTDIR refuses and removes nothing, and so does one after
# CPack rewrote the manifest; A installed again, its uninstall removes every file of A and
# leaves the files of others.
# Usage: install_records.sh SOURCE_DIR BUILD_DIR CPACK PATH/TO/calvorin-xwait ASSETS_DIR HELP_PAGE
#        VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1
build=$2
cpack=$3
xwait=$4
assets=$5
help_page=$6
version=$7
app_id=$8
source "$(dirname "$0")/installed_files.sh"
keep_install_records "$build"

stage="$work/A"
mk() { make -C "$source_dir" --no-print-directory BUILD="$build" "$@"; }
# Files and folders under A, each with its size and time, so that a change shows.
snapshot() { (cd "$stage" && find . -mindepth 1 -printf '%p %y %s %T@\n' | sort); }

mkdir -p "$stage"
mk install DESTDIR="$stage" PREFIX=/usr/local >"$work/install.log" 2>&1 ||
  fail "make install into A failed: $(cat "$work/install.log")"
installed=$(cd "$stage" && find . -type f | sort)
[ -n "$installed" ] || fail "make install laid out nothing in A"
# Someone else's files: one beside A's, one in a folder A's install made.
echo other >"$stage/other.txt"
echo other >"$stage/usr/local/share/applications/other.desktop"
snapshot >"$work/before"

bash "$(dirname "$0")/install.sh" "$source_dir" "$build" "$xwait" "$assets" "$help_page" \
  "$version" "$app_id" >"$work/install-test.log" 2>&1 ||
  fail "the install test failed: $(cat "$work/install-test.log")"
bash "$(dirname "$0")/package.sh" "$cpack" "$build" "$help_page" "$version" "$app_id" \
  >"$work/package-test.log" 2>&1 || fail "the package test failed: $(cat "$work/package-test.log")"

# Another place: refused, nothing removed, and the message says which place was installed.
for place in "DESTDIR=$stage PREFIX=/usr" "DESTDIR=$work/B PREFIX=/usr/local" "PREFIX=/usr/local"; do
  # shellcheck disable=SC2086 # two words, each NAME=VALUE
  if mk uninstall $place >"$work/uninstall.log" 2>&1; then
    fail "make uninstall $place removed A's files: $(cat "$work/uninstall.log")"
  fi
  grep -q "the last \`make install\` from $build was PREFIX=/usr/local DESTDIR=$stage," \
    "$work/uninstall.log" || fail "make uninstall $place says: $(cat "$work/uninstall.log")"
  diff "$work/before" <(snapshot) || fail "make uninstall $place changed A"
done

# CPack rewrites the manifest with the package's files under /usr: refused.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
if mk uninstall DESTDIR="$stage" PREFIX=/usr/local >"$work/uninstall.log" 2>&1; then
  fail "make uninstall went by the package's manifest: $(cat "$work/uninstall.log")"
fi
grep -q "install_manifest.txt changed after" "$work/uninstall.log" ||
  fail "make uninstall after cpack says: $(cat "$work/uninstall.log")"
diff "$work/before" <(snapshot) || fail "make uninstall after cpack changed A"

# As the message says: install again, then uninstall. Every file of A goes, and every folder
# its first install made, but for the one that holds someone else's file.
mk install DESTDIR="$stage" PREFIX=/usr/local >"$work/install.log" 2>&1 ||
  fail "make install into A again failed: $(cat "$work/install.log")"
mk uninstall DESTDIR="$stage" PREFIX=/usr/local >"$work/uninstall.log" 2>&1 ||
  fail "make uninstall of A failed: $(cat "$work/uninstall.log")"
removed=$(grep -c "^removed '$stage/" "$work/uninstall.log" || true)
[ "$removed" = "$(printf '%s\n' "$installed" | wc -l)" ] ||
  fail "make uninstall removed $removed files, A had $(printf '%s\n' "$installed" | wc -l)"
diff <(printf '%s\n' . ./other.txt ./usr ./usr/local ./usr/local/share \
  ./usr/local/share/applications ./usr/local/share/applications/other.desktop) \
  <(cd "$stage" && find . | sort) || fail "make uninstall left in A other than someone else's files"
[ "$(cat "$stage/usr/local/share/applications/other.desktop")" = other ] ||
  fail "someone else's file changed"
echo "install records: ok"
