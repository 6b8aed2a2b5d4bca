#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# No English sentence reaches the terminal under another language: in every catalog's
# language the real program's lines (an option it does not take, a CALVORIN_SCALE that is no
# number, a damaged saved game moved aside, the display gone) are those the catalog gives, and
# none of the English ones. Each language is chosen by LANGUAGE alone in the C.UTF-8 locale, which glibc
# has built in: no locale needs to be made for it.
# Usage: messages.sh PATH/TO/calvorin PATH/TO/po/LINGUAS
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build_game=$1
linguas=$2

mkdir -p "$work/home"
game=$(private_copy "$build_game" "$work/game")
cp "$(dirname "$build_game")"/help*.htm "$work/game/"
cp -r "$(dirname "$build_game")/locale" "$work/game/locale"

# The English texts that must not show, between their placeholders.
english=("takes a number from 1 to 1000" "the largest scale that fits is used" "for more information"
  "was refused" "moved aside to" "not a saved game" "the display went away")
in_lang() { env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE="$lang" HOME="$work/home" "$@"; }
# catalog TEXT: sets $said to the catalog's text for an English one, up to its first
# placeholder. Not called in $(...): its fail must end the test, not a subshell.
catalog() {
  local text
  text=$(LANGUAGE="$lang" LANG=C.UTF-8 TEXTDOMAINDIR="$work/game/locale" gettext -d calvorin -- "$1")
  [ "$text" != "$1" ] || fail "$lang: the catalog has no \"$1\""
  said=${text%%%*}
  [ -n "$said" ] || fail "$lang: the catalog's \"$1\" starts with its placeholder"
}
no_english() { # WHAT FILE
  local piece
  for piece in "${english[@]}"; do
    ! grep -qF "$piece" "$2" || fail "$lang: English \"$piece\" in $1: $(cat "$2")"
  done
}
has() { # WHAT FILE TEXT
  grep -qF -- "$3" "$2" || fail "$lang: $1 lacks the catalog's \"$3\": $(cat "$2")"
}

languages=0
for lang in $(grep -v '^#' "$linguas"); do
  languages=$((languages + 1))
  # The command line, without a display.
  status=0
  in_lang env -u DISPLAY "$game" --scale abc >/dev/null 2>"$work/stderr" || status=$?
  [ "$status" = 2 ] || fail "$lang: --scale abc ended with $status"
  no_english "--scale abc" "$work/stderr"
  catalog "--scale takes a number from 1 to 1000 in steps of 0.05, not '%s'"
  has "--scale abc" "$work/stderr" "$said"
  catalog "Try 'calvorin --help' for more information."
  has "--scale abc" "$work/stderr" "$said"

  # The program: a scale that is no number, and a saved game that is none; then its X
  # server goes away.
  start_x 1024x768x24
  rm -f "$work/game/"*.ini "$work/game/"*.txt "$work/game/"*.prefs "$work/game/"calvorin.game*
  echo "not a game at all" >"$work/game/calvorin.game"
  CALVORIN_SCALE=abc SDL_AUDIODRIVER=dummy in_lang "$game" 2>"$work/stderr" &
  game_pid=$!
  wait_for 30 test -f "$work/game/calvorin.game.bad" ||
    fail "$lang: the damaged saved game was not moved aside: $(cat "$work/stderr")"
  catalog "the saved game %s was refused (%s); moved aside to %s"
  refused=$said
  wait_for 10 grep -qF -- "$refused" "$work/stderr" ||
    fail "$lang: the refusal is not the catalog's \"$refused\": $(cat "$work/stderr")"
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  wait_for 10 sh -c '! kill -0 "$1" 2>/dev/null' _ "$game_pid" ||
    fail "$lang: the program outlived its display"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  catalog "the display went away"
  has "the program's lines" "$work/stderr" "$said"
  no_english "the program's lines" "$work/stderr"
  catalog "not a saved game"
  has "the program's lines" "$work/stderr" "$said"
  catalog "CALVORIN_SCALE takes a number from 1 to 1000 in steps of 0.05, not '%.40s'; the largest scale that fits is used"
  has "the program's lines" "$work/stderr" "$said"
  echo "$lang: $(wc -l <"$work/stderr") lines, each in the catalog's words"
done
[ "$languages" -gt 0 ] || fail "no language in $linguas"
