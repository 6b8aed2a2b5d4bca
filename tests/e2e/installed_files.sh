# Sourced by the install and package tests: every file an installation lays out under a
# prefix, and checks that they are what they should be.

# expected_files PREFIX APP_ID SOURCE_DIR: the installed files, one a line, sorted
expected_files() {
  local p=$1 id=$2 src=$3 size lang page
  {
    echo "$p/bin/calvorin"
    echo "$p/share/calvorin/help.htm"
    for page in "$src"/help.*.htm; do [ ! -f "$page" ] || echo "$p/share/calvorin/${page##*/}"; done
    for lang in $(grep -v '^#' "$src/po/LINGUAS"); do
      echo "$p/share/locale/$lang/LC_MESSAGES/calvorin.mo"
      echo "$p/share/man/$lang/man6/calvorin.6"
    done
    echo "$p/share/calvorin/installed"
    echo "$p/share/applications/$id.desktop"
    echo "$p/share/metainfo/$id.metainfo.xml"
    echo "$p/share/man/man6/calvorin.6"
    for size in 16 32 48 64 128 256; do echo "$p/share/icons/hicolor/${size}x$size/apps/$id.png"; done
  } | sort
}

# check_installed ROOT PREFIX APP_ID VERSION HELP_PAGE: ROOT/PREFIX holds exactly those files,
# the validators accept the entry and the metadata, and each icon has its size.
check_installed() {
  local root=$1 p=$2 id=$3 version=$4 help=$5 size lang key
  local src
  src=$(dirname "$help")
  diff <(expected_files "$root$p" "$id" "$src") <(find "$root" -type f -o -type l | sort) >"$work/files.diff" ||
    fail "installed files differ from those expected:$(printf '\n')$(cat "$work/files.diff")"
  [ -x "$root$p/bin/calvorin" ] || fail "the program is not executable"
  readelf -S "$root$p/bin/calvorin" | grep -q '\.debug_\|\.symtab' &&
    fail "the program keeps its debugging information or symbols: it is not stripped"
  cmp -s "$help" "$root$p/share/calvorin/help.htm" || fail "the installed help page differs"
  local desktop="$root$p/share/applications/$id.desktop"
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  [ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "the entry's Icon is not $id"
  [ "$(sed -n 's/^Exec=//p' "$desktop")" = "calvorin" ] || fail "the entry's Exec is not calvorin"
  [ "$(sed -n 's/^StartupWMClass=//p' "$desktop")" = "$id" ] ||
    fail "the entry's StartupWMClass is not $id"
  local meta="$root$p/share/metainfo/$id.metainfo.xml"
  appstreamcli validate --no-net "$meta" || fail "appstreamcli rejects $meta"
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
  local man="$root$p/share/man/man6/calvorin.6"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man cannot format calvorin.6: $(cat "$work/man.err")"
  [ ! -s "$work/man.err" ] || fail "calvorin.6 has warnings: $(cat "$work/man.err")"
  grep -q "calvorin $version" "$work/man.txt" || fail "calvorin.6 does not name version $version"
  # The translated pages, as man finds them for a player in that language.
  for lang in $(grep -v '^#' "$src/po/LINGUAS"); do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root$p/share/man/$lang/man6/calvorin.6" \
      >"$work/man.$lang.txt" 2>"$work/man.err" || fail "man cannot format the $lang page: $(cat "$work/man.err")"
    [ ! -s "$work/man.err" ] || fail "the $lang page has warnings: $(cat "$work/man.err")"
    grep -q "calvorin $version" "$work/man.$lang.txt" || fail "the $lang page does not name version $version"
    if cmp -s "$work/man.txt" "$work/man.$lang.txt"; then fail "the $lang page is the English one"; fi
  done
}
