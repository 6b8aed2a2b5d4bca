#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in German, Russian, Ukrainian and Turkish and under LANG=C, in a real X server: a
# copied folder of the game (the program and its locale/) shows the abort question, the
# board's captions and the settings screen exactly as the same screens drawn from the catalog
# on the headless backend, and the C locale exactly as English. Turkish is the locale whose
# case rules differ (i and I are not a pair). The locales are made here, in a scratch folder
# (LOCPATH): a minimal machine has none of them.
# Usage: languages.sh PATH/TO/calvorin PATH/TO/calvorin-xwait PATH/TO/calvorin-render-screens
#        ASSETS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
render=$3
assets=$4

mkdir -p "$work/loc" "$work/game" "$work/home"
languages=(de_DE ru_RU uk_UA tr_TR)
for locale in "${languages[@]}"; do
  localedef -i "$locale" -f UTF-8 "$work/loc/$locale.UTF-8" 2>"$work/localedef.log" ||
    [ -d "$work/loc/$locale.UTF-8" ] || fail "localedef $locale: $(cat "$work/localedef.log")"
done
cp "$game" "$(dirname "$game")"/help*.htm "$work/game/"
cp -r "$(dirname "$game")/locale" "$work/game/locale"
# The browser the Help key starts: it notes the page it was given.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >"%s/opened"\n' "$work" >"$work/bin/x-www-browser"
chmod +x "$work/bin/x-www-browser"
declare -A help_page=([de_DE.UTF-8]=help.de.htm [ru_RU.UTF-8]=help.ru.htm
                      [uk_UA.UTF-8]=help.uk.htm [tr_TR.UTF-8]=help.tr.htm [C]=help.htm)

# Regions of the screen, WxH+X+Y, with the play area at (112, 84) on 1024 x 768: the
# question's text and its Yes and No, the three captions of the board, the settings screen.
question=(281x17+374+365 44x44+445+410 44x44+535+410)
captions=(140x18+199+129 140x20+199+249 140x18+199+587)
settings=800x600+112+84

# same SHOT REF REGION [REF_OFFSET]: the region of the screenshot equals the reference's,
# which is the region moved by REF_OFFSET (e.g. -112-84 for a window drawn at the origin).
same() {
  local geometry=$3 ref_geometry=${4:-$3}
  convert "$1" -crop "$geometry" +repage "$work/a.png"
  convert "$2" -crop "$ref_geometry" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>"$work/ae"
}
shot_equals() { # REF REGION...: a new screenshot shows each region as REF does
  local ref=$1 region
  shift
  screenshot "$work/shot.png"
  for region in "$@"; do same "$work/shot.png" "$ref" "$region" || return 1; done
}
settings_shown() { # REF: a new screenshot shows the settings window REF at the play area
  screenshot "$work/shot.png"
  same "$work/shot.png" "$1" "$settings" 800x600+0+0
}

start_x 1024x768x24
declare -A labels
for lang in "${languages[@]/%/.UTF-8}" C; do
  # The language for the programs only: this shell keeps its own.
  in_lang() { env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LOCPATH="$work/loc" LANG="$lang" "$@"; }
  ref="$work/ref-$lang"
  in_lang "$render" "$work/game/locale" "$ref" >"$work/render.log" 2>&1 ||
    fail "$lang: the screens could not be drawn: $(cat "$work/render.log")"
  convert "$ref/question.bmp" "$ref/question.png"
  convert "$ref/settings.bmp" "$ref/settings.png"
  labels[$lang]=$(convert "$ref/question.png" -crop "${question[0]}" +repage rgb:- | md5sum)

  rm -f "$work/game/"*.ini "$work/game/"*.txt "$work/game/"*.prefs "$work/game/calvorin.game"
  # env execs the game, so that game_pid is the game's own: a shell function started in the
  # background would be a subshell, and the kill below would leave the game running.
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LOCPATH="$work/loc" LANG="$lang" HOME="$work/home" \
    PATH="$work/bin:$PATH" SDL_AUDIODRIVER=dummy "$work/game/calvorin" 2>"$work/stderr" &
  game_pid=$!
  wait_for 30 shot_equals "$ref/question.png" "${captions[@]}" ||
    fail "$lang: the board's captions differ from the catalog's ($(cat "$work/ae") pixels)"
  if [ "$lang" = C ]; then # as today: the captions as the committed board picture has them
    for region in "${captions[@]}"; do
      x=${region#*+} y=${x#*+} x=${x%+*}
      same "$work/shot.png" "$assets/board.bmp" "$region" "${region%%+*}+$((x - 112))+$((y - 84))" ||
        fail "C: the caption at $region differs from assets/board.bmp"
    done
  fi
  # The captions show half a second before the game takes keys, and a P before that starts
  # nothing; a game that starts is kept at once, so P is pressed until its file is there.
  started() { xdotool key p && wait_for 2 test -f "$work/game/calvorin.game"; }
  wait_for 20 started || fail "$lang: P started no game"
  sleep 1
  xdotool key Escape
  wait_for 10 shot_equals "$ref/question.png" "${question[@]}" ||
    fail "$lang: the abort question differs from the catalog's ($(cat "$work/ae") pixels)"
  [ -z "${CALVORIN_E2E_SHOTS:-}" ] || cp "$work/shot.png" "$CALVORIN_E2E_SHOTS/question-${lang%%.*}.png"
  xdotool key Right Return # No: the game goes on
  sleep 0.5
  xdotool key t
  wait_for 10 settings_shown "$ref/settings.png" ||
    fail "$lang: the settings screen differs from the catalog's ($(cat "$work/ae") pixels)"
  [ -z "${CALVORIN_E2E_SHOTS:-}" ] || cp "$work/shot.png" "$CALVORIN_E2E_SHOTS/settings-${lang%%.*}.png"
  rm -f "$work/opened"
  xdotool key Escape # the settings screen closes
  sleep 0.5
  xdotool key h
  wait_for 10 test -s "$work/opened" || fail "$lang: H started no browser"
  [ "$(cat "$work/opened")" = "$work/game/${help_page[$lang]}" ] ||
    fail "$lang: the help page opened is $(cat "$work/opened"), not ${help_page[$lang]}"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo "$lang: the question, the captions and the settings screen as the catalog draws them; ${help_page[$lang]}"
done

# The catalogs were used: each language's question reads apart from every other's.
for a in "${!labels[@]}"; do
  for b in "${!labels[@]}"; do
    [ "$a" = "$b" ] || [ "${labels[$a]}" != "${labels[$b]}" ] || fail "$a draws the question as $b"
  done
done
echo "languages: ok"
