#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program's screens beside the Linux program's, pixel for pixel, text included
# (both shape it with HarfBuzz 6.0.0 and draw it with FreeType 2.12.1, from the same sources):
# the settings screen in English and in German, the language chosen by LANGUAGE (and, for the
# Linux program, a German locale made by localedef in a scratch folder).
# Usage: screens.sh ZIP WINE_RUN TEMPLATE_PREFIX XWAIT ASSETS_DIR LINUX_TREE
source "$(dirname "$0")/../lib.sh"
zip=$1 wine_run=$2 template=$3 xwait=$4 assets=$5 linux_tree=$6
source "$(dirname "$0")/../board.sh"
source "$(dirname "$0")/wine.sh"
shots=${CALVORIN_E2E_SHOTS:-$work}
mkdir -p "$shots" "$work/loc"
scratch_prefix
folder=$(unzip_portable "$zip" "$work/copy")
mkdir -p "$work/linux"
cp "$linux_tree/calvorin" "$work/linux/"
cp -r "$linux_tree/locale" "$work/linux/"
localedef -i de_DE -f UTF-8 "$work/loc/de_DE.UTF-8" 2>"$work/localedef.log" ||
  [ -d "$work/loc/de_DE.UTF-8" ] || fail "localedef de_DE: $(cat "$work/localedef.log")"
settings_shown="$((ox + 400)),$((oy + 20))=$(hex settings.bmp 400,20)"

# settings NAME LANGUAGE COMMAND...: the settings screen of a fresh start, on a screen of its own.
settings() {
  local name=$1 language=$2 dir tries
  shift 2
  mkdir -p "$work/x-$name"
  local test_work=$work
  work=$work/x-$name start_x 1024x768x24
  work=$test_work
  dir=$(dirname "${@: -1}")
  rm -f "$dir"/calvorin.ini "$dir"/calvorin.prefs "$dir"/caltop.txt "$dir"/calvorin.game
  (cd "$dir" && LOCPATH=$work/loc LANGUAGE=$language LANG=de_DE.UTF-8 SDL_AUDIODRIVER=dummy \
    exec "$@") 2>>"$work/stderr" &
  game_pid=$!
  for tries in $(seq 40); do
    "$xwait" 1000 pixel "$(cell_x 1 5),$(cell_y 1 5)=$empty" 2>/dev/null && break
    kill -0 "$game_pid" 2>/dev/null || fail "$name ended early: $(cat "$work/stderr")"
    key space
  done
  for tries in $(seq 10); do
    key t
    "$xwait" 2000 pixel "$settings_shown" 2>/dev/null && break
  done
  "$xwait" 0 pixel "$settings_shown" 2>/dev/null || fail "$name: no settings screen"
  sleep 0.5
  play_area "$shots/$name-settings.png"
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  kill "$xvfb_pid"
}

for language in en de; do
  settings "linux-$language" "$language" "$work/linux/calvorin"
  settings "windows-$language" "$language" wine "$folder/calvorin.exe"
  differ=$(compare -metric AE "$shots/linux-$language-settings.png" \
    "$shots/windows-$language-settings.png" "$shots/settings-diff-$language.png" 2>&1 || true)
  [ "$differ" = 0 ] || fail "the settings screen ($language) differs in $differ pixels"
  echo "the settings screen ($language): the Linux program's, pixel for pixel"
done
# Not the same picture twice: the German screen is not the English one.
[ "$(compare -metric AE "$shots/windows-en-settings.png" "$shots/windows-de-settings.png" null: 2>&1 || true)" != 0 ] ||
  fail "the German settings screen is the English one"
echo "screens: ok"
