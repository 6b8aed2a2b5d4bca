#!/usr/bin/env bash
# On a screen smaller than the play area the game says so and ends by itself.
# Usage: small_screen.sh PATH/TO/calvorin
source "$(dirname "$0")/lib.sh"
game=$1

start_x 640x480x24
SDL_AUDIODRIVER=dummy "$game" 2>"$work/stderr" &
game_pid=$!
sleep 2
screenshot "$work/shot.png"
# Label2 lies at (-80 + 171, -60 + 420): its text is drawn in the status colour.
convert "$work/shot.png" -crop 457x16+91+360 +repage txt:"$work/label.txt"
grep -q '#1A4471' "$work/label.txt" ||
  fail "the size message is not on screen"

for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end by itself"
wait "$game_pid" || fail "the game ended with an error"
game_pid=""
grep -q "Minimum video mode required is 800x600 !" "$work/stderr" || fail "no message on stderr"
echo "small_screen: ok"
