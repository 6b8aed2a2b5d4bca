#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a screen smaller than the play area the game says so and ends by itself.
# Usage: small_screen.sh PATH/TO/calvorin
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1

# message_shown: true once Label2, at (-80 + 171, -60 + 420), shows text in the status colour.
message_shown() {
  kill -0 "$game_pid" 2>/dev/null || return 1
  screenshot "$work/shot.bmp"
  convert "$work/shot.bmp" -crop 457x16+91+360 +repage txt:"$work/label.txt"
  grep -q '#1A4471' "$work/label.txt"
}
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }

start_x 640x480x24
SDL_AUDIODRIVER=dummy "$game" 2>"$work/stderr" &
game_pid=$!
# The message shows from the second start-up tick until the game ends at the eighth.
wait_for 30 message_shown || fail "the size message is not on screen"
wait_for 30 game_ended || fail "the game did not end by itself"
wait "$game_pid" || fail "the game ended with an error"
game_pid=""
grep -q "Minimum video mode required is 800x600 !" "$work/stderr" || fail "no message on stderr"
echo "small_screen: ok"
