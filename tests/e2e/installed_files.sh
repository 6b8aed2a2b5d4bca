# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the install and package tests: every file an installation lays out under a
# prefix, and checks that they are what they should be.
set -euo pipefail

# keep_install_records BUILD: what `make install` noted in BUILD (the manifest, its record,
# the folders the installs made) is put back as it was when the test ends, however it ends:
# the developer's own `make uninstall` still removes the developer's own installation.
keep_install_records() {
  kept_build=$1
  mkdir -p "$work/kept"
  local name
  for name in install_manifest.txt install_manifest.from install_folders.txt; do
    if [ -f "$kept_build/$name" ]; then cp -p "$kept_build/$name" "$work/kept/$name"; fi
  done
  trap 'restore_install_records; cleanup' EXIT
}
restore_install_records() {
  local name
  for name in install_manifest.txt install_manifest.from install_folders.txt; do
    if [ -f "$work/kept/$name" ]; then
      cp -p "$work/kept/$name" "$kept_build/$name"
    else
      rm -f "$kept_build/$name"
    fi
  done
}

# expected_files PREFIX APP_ID SOURCE_DIR PAGES_DIR: the installed files, one a line, sorted
expected_files() {
  local p=$1 id=$2 src=$3 pages=$4 size lang page
  {
    echo "$p/games/calvorin"
    echo "$p/share/calvorin/help.htm"
    for page in "$pages"/help.*.htm; do [ ! -f "$page" ] || echo "$p/share/calvorin/${page##*/}"; done
    for lang in $(grep -v '^#' "$src/po/LINGUAS"); do
      echo "$p/share/locale/$lang/LC_MESSAGES/calvorin.mo"
      echo "$p/share/man/$lang/man6/calvorin.6.gz"
    done
    echo "$p/share/calvorin/installed"
    echo "$p/share/applications/$id.desktop"
    echo "$p/share/metainfo/$id.metainfo.xml"
    echo "$p/share/man/man6/calvorin.6.gz"
    echo "$p/share/doc/calvorin/copyright"
    echo "$p/share/doc/calvorin/changelog.gz"
    for size in 16 32 48 64 128 256; do echo "$p/share/icons/hicolor/${size}x$size/apps/$id.png"; done
  } | sort
}

# check_installed ROOT PREFIX APP_ID VERSION HELP_PAGE: ROOT/PREFIX holds exactly those files,
# the validators accept the entry and the metadata, and each icon has its size.
check_installed() {
  local root=$1 p=$2 id=$3 version=$4 help=$5 size lang key found
  # HELP_PAGE is the tree's (laid out for Linux), beside its translations; the rest comes from
  # the source.
  local src
  src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  diff <(expected_files "$root$p" "$id" "$src" "$(dirname "$help")") <(find "$root" -type f -o -type l | sort) >"$work/files.diff" ||
    fail "installed files differ from those expected:$(printf '\n')$(cat "$work/files.diff")"
  [ -x "$root$p/games/calvorin" ] || fail "the program is not executable"
  # Read whole first: a readelf cut off by grep -q would fail the pipeline and hide a match.
  readelf -S "$root$p/games/calvorin" >"$work/sections.txt"
  if grep -q '\.debug_\|\.symtab' "$work/sections.txt"; then
    fail "the program keeps its debugging information or symbols: it is not stripped"
  fi
  cmp -s "$help" "$root$p/share/calvorin/help.htm" || fail "the installed help page differs"
  local desktop="$root$p/share/applications/$id.desktop"
  # Both validators say nothing at all, not even their hints.
  desktop-file-validate "$desktop" >"$work/validate.txt" 2>&1 ||
    fail "desktop-file-validate rejects $desktop: $(cat "$work/validate.txt")"
  [ ! -s "$work/validate.txt" ] || fail "desktop-file-validate: $(cat "$work/validate.txt")"
  [ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "the entry's Icon is not $id"
  [ "$(sed -n 's/^Exec=//p' "$desktop")" = "calvorin" ] || fail "the entry's Exec is not calvorin"
  [ "$(sed -n 's/^StartupWMClass=//p' "$desktop")" = "$id" ] ||
    fail "the entry's StartupWMClass is not $id"
  local meta="$root$p/share/metainfo/$id.metainfo.xml"
  appstreamcli validate --pedantic --no-net "$meta" >"$work/validate.txt" 2>&1 ||
    fail "appstreamcli rejects $meta: $(cat "$work/validate.txt")"
  [ "$(grep -v '^$' "$work/validate.txt")" = "✔ Validation was successful." ] ||
    fail "appstreamcli: $(cat "$work/validate.txt")"
  grep -q "<project_license>GPL-3.0-or-later</project_license>" "$meta" ||
    fail "the metadata names no project licence GPL-3.0-or-later"
  # Every language of the catalogs, in the entry and in the metadata.
  for lang in $(grep -v '^#' "$src/po/LINGUAS"); do
    for key in Name GenericName Comment Keywords; do
      grep -q "^$key\[$lang\]=." "$desktop" || fail "the entry has no $key[$lang]"
    done
    for key in name summary p caption; do
      grep -q "<$key xml:lang=\"$lang\">." "$meta" || fail "the metadata has no <$key> in $lang"
    done
  done
  grep -q "<release version=\"$version\"" "$meta" || fail "the metadata lacks release $version"
  grep -q "<caption>." "$meta" || fail "the metadata's screenshot has no caption"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" ||
    fail "the metadata does not launch $id.desktop"
  for size in 16 32 48 64 128 256; do
    local icon="$root$p/share/icons/hicolor/${size}x$size/apps/$id.png"
    [ "$(identify -format '%m %wx%h %[channels]' "$icon")" = "PNG ${size}x$size srgba" ] ||
      fail "$icon: $(identify -format '%m %wx%h %[channels]' "$icon")"
  done
  # Compressed as gzip -9n does it: no name, no time, the best level (RFC 1952's header).
  local gz
  for gz in "$root$p/share/man/man6/calvorin.6.gz" "$root$p/share/man/"*/man6/calvorin.6.gz \
    "$root$p/share/doc/calvorin/changelog.gz"; do
    [ "$(od -An -tx1 -N9 "$gz" | tr -d ' \n')" = 1f8b08000000000002 ] ||
      fail "$gz is not compressed by gzip -9n: $(od -An -tx1 -N9 "$gz")"
  done
  gzip -dc "$root$p/share/doc/calvorin/changelog.gz" | head -n1 |
    grep -q "^calvorin ($version) " || fail "the changelog does not begin with version $version"
  # The copyright file is machine-readable, names the game's licence and that of the faces
  # inside the program.
  local copyright="$root$p/share/doc/calvorin/copyright"
  head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "the copyright file is not machine-readable: $(head -n1 "$copyright")"
  for key in "License: GPL-3.0-or-later" "License: Bitstream-Vera"; do
    grep -q "^$key$" "$copyright" || fail "the copyright file lacks '$key'"
  done
  # The faces' licence, word for word the text of licenses/DejaVu.txt (after its fields).
  diff <(sed '1,/^$/d' "$src/licenses/DejaVu.txt") \
    <(sed -n '/^License: Bitstream-Vera$/,/^[^ ]/{/^ /p}' "$copyright" | sed 's/^ //; s/^\.$//') ||
    fail "the copyright file's text of the faces' licence is not that of licenses/DejaVu.txt"
  local man="$root$p/share/man/man6/calvorin.6.gz"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man cannot format calvorin.6: $(cat "$work/man.err")"
  [ ! -s "$work/man.err" ] || fail "calvorin.6 has warnings: $(cat "$work/man.err")"
  grep -q "calvorin $version" "$work/man.txt" || fail "calvorin.6 does not name version $version"
  # The translated pages, as man finds them for a player in that language.
  for lang in $(grep -v '^#' "$src/po/LINGUAS"); do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root$p/share/man/$lang/man6/calvorin.6.gz" \
      >"$work/man.$lang.txt" 2>"$work/man.err" || fail "man cannot format the $lang page: $(cat "$work/man.err")"
    [ ! -s "$work/man.err" ] || fail "the $lang page has warnings: $(cat "$work/man.err")"
    grep -q "calvorin $version" "$work/man.$lang.txt" || fail "the $lang page does not name version $version"
    if cmp -s "$work/man.txt" "$work/man.$lang.txt"; then fail "the $lang page is the English one"; fi
    # As the README advises for every catalog: man -L finds it in C.UTF-8 (man-db follows
    # LANGUAGE there for a few languages only).
    found=$(LANG=C.UTF-8 MANPATH="$root$p/share/man" man -L "$lang" -w calvorin 2>&1) || true
    [ "$found" = "$root$p/share/man/$lang/man6/calvorin.6.gz" ] ||
      fail "man -L $lang finds $found, not the $lang page"
  done
}
