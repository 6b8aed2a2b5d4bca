#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A player's session in the real window, by clicks and keys: a game started with P and
# pieces placed by clicking cells; the abort question with Esc, answered with Enter; (alone
# on the screen) a game played until the field is full and a name entered; the settings
# screen opened with T, an option switched by a click and the screen closed by its Close
# button; help opened in a stand-in browser; the program left with Esc. The program runs
# from a folder whose name holds spaces and shell characters, and the files it writes there
# are read back.
# Usage: play.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR HELP_PAGE none|openbox
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
help_page=$4
wm=$5
source "$(dirname "$0")/board.sh"
t0=$(date +%s%N)
moves=0

# ---- the program's folder, and a browser that only records what it was given ----
prog="$work/Calvorin's game \$HOME; \`id\` & (x)"
mkdir -p "$prog" "$work/bin"
cp "$game" "$prog/calvorin"
cp "$help_page" "$prog/help.htm"
stand_in_browsers "$work"

# ---- the screen: 1024 x 768, so the play area's origin is (112, 84) ----
start_x 1024x768x24
wm_pid=""
[ "$wm" = openbox ] && start_openbox "$work"
stop_wm() { [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true; }
trap 'stop_wm; cleanup' EXIT

settings_shown="$((ox + 400)),$((oy + 20))=$(hex settings.bmp 400,20)"
settings_gone="$((ox + 400)),$((oy + 20))=$(hex board.bmp 400,20)"
sound_mark="$((ox + 82 + 7)),$((oy + 165 + 8))=$(hex mark.bmp 7,8)"
next_mark="$((ox + 82 + 7)),$((oy + 225 + 8))=$(hex mark.bmp 7,8)"
next_socket="$((ox + 82 + 7)),$((oy + 225 + 8))=$(hex settings.bmp 89,233)"

# With CALVORIN_E2E_SHOTS set to a folder, the screens along the way are kept there.
shot() { [ -z "${CALVORIN_E2E_SHOTS:-}" ] || screenshot "$CALVORIN_E2E_SHOTS/$1-$wm.png"; }
click() { xdotool mousemove "$1" "$2" click 1; }

# ---- start ----
cd "$prog"
PATH="$work/bin:$PATH" SDL_AUDIODRIVER=dummy ./calvorin 2>"$work/stderr" &
game_pid=$!
what="the field after start-up" await 10000 \
  "$(cell_x 1 5),$(cell_y 1 5)=$empty" "$(cell_x 9 13),$(cell_y 9 13)=$empty"
# Sound and animation off, the preview off (each move then scores 2, so every game ends
# with a name to enter): the options file follows each key.
key s
await_bytes "$prog/calvorin.ini" "0 1 1"
key a n
await_bytes "$prog/calvorin.ini" "0 0 0"
echo "ready after $(ms_since "$t0") ms"

# ---- 1. P starts a game; clicks place pieces (while the game starts, clicks are ignored) ----
# ---- 2. Esc asks; Enter answers Yes; the name of the aborted game is entered ----
ask_abort
shot question
key Return
what="the name panel after the abort" await 3000 "$name_field"
xdotool type --delay 20 "Abo"
key Return
wait_for 5 test -s "$prog/caltop.txt" || fail "no caltop.txt after the first name"
wait_for 3 sh -c '! "$1" 0 pixel "$2" 2>/dev/null' _ "$xwait" "$panel" ||
  fail "the panel stayed after Enter"
echo "aborted after $(ms_since "$t0") ms"

# ---- 3. a game played until the field is full ----
# The game's own pauses make this the longest step (20-30 s); it adds nothing a window
# manager could change, so it runs alone on the screen only.
zoe=$(printf 'Zo\351')
if [ "$wm" = none ]; then
  key p
  moves=0
  rounds=0
  until seen "$name_field"; do
    rounds=$((rounds + 1))
    [ $rounds -le 20 ] || fail "the field never filled"
    for cell in "${cells[@]}"; do
      free "$cell" || continue
      place "$cell" || break
      [ $moves -ne 24 ] || shot playing
    done
    what="the end of the game" "$xwait" 1500 pixel "$name_field" >/dev/null 2>&1 || true
  done
  echo "field full after $(ms_since "$t0") ms, $moves moves"
  # The field offers the best name so far; the player clears it and types a name of their own,
  # with a letter Latin-1 holds in one byte (on its own key of the French layout, so that
  # xdotool need not remap a key code behind the program's back).
  key End $(printf 'BackSpace %.0s' $(seq 12))
  setxkbmap fr
  xdotool type --delay 20 "Zoé"
  setxkbmap us
  shot name
  key Return
  wait_for 5 env LC_ALL=C grep -q "^$zoe"$'\r' "$prog/caltop.txt" ||
    fail "the second name was not stored: $(od -c "$prog/caltop.txt" | head -3)"

fi

# The file: eleven lines ended by CR LF; five names, five scores best first, the checksum.
[ "$(wc -l <"$prog/caltop.txt")" -eq 11 ] || fail "caltop.txt: $(wc -l <"$prog/caltop.txt") lines"
[ "$(grep -c $'\r$' "$prog/caltop.txt")" -eq 11 ] || fail "caltop.txt: lines not ended by CR LF"
mapfile -t lines < <(tr -d '\r' <"$prog/caltop.txt")
joined=""
for i in 0 1 2 3 4 5 6 7 8 9; do joined+="${lines[$i]}"; done
sum=$(printf '%s' "$joined" | od -An -v -tu1 | tr -s ' \n' '\n' | awk '{s += $1} END {print s + 0}')
[ "$sum" = "${lines[10]}" ] || fail "caltop.txt: checksum ${lines[10]}, the lines sum to $sum"
names=" ${lines[*]:0:5} "
[[ $names == *" Abo "* ]] || fail "caltop.txt names:$names"
[ "$wm" != none ] || [[ $names == *" $zoe "* ]] || fail "caltop.txt names:$names"
for i in 5 6 7 8; do
  [[ ${lines[$i]} =~ ^[0-9]+$ ]] || fail "caltop.txt: score line '${lines[$i]}'"
  [ "${lines[$i]}" -ge "${lines[$((i + 1))]}" ] || fail "caltop.txt: scores out of order"
done
entries=$([ "$wm" = none ] && echo 2 || echo 1)
[ "${lines[5 + entries]}" = 0 ] && [ "${lines[entries]}" = - ] || fail "caltop.txt: not $entries entries"
echo "names entered after $(ms_since "$t0") ms"

# ---- 4. the settings screen: T, a click on a toggle, a click on Close ----
key t
what="the settings screen" await 3000 "$settings_shown" "$next_socket"
seen "$sound_mark" && fail "the sound toggle shows a mark with sound off"
click $((ox + 82 + 7)) $((oy + 225 + 8))
what="the mark of the preview toggle" await 3000 "$next_mark"
shot settings
click $((ox + 356 + 44)) $((oy + 482 + 22))
what="the settings screen gone" await 3000 "$settings_gone"
await_bytes "$prog/calvorin.ini" "0 1 0"
# The keys reach the main window again.
key s
await_bytes "$prog/calvorin.ini" "1 1 0"
# Under a window manager its own close (Alt+F4 in openbox) closes the settings screen as
# Close does, and the options are written again.
if [ "$wm" = openbox ]; then
  key t
  what="the settings screen again" await 3000 "$settings_shown"
  written=$(stat -c %y "$prog/calvorin.ini")
  key alt+F4
  what="the settings screen closed by the window manager" await 3000 "$settings_gone"
  wait_for 3 sh -c '[ "$(stat -c %y "$1")" != "$2" ]' _ "$prog/calvorin.ini" "$written" ||
    fail "closing from the window manager did not write the options"
  kill -0 "$game_pid" 2>/dev/null || fail "the window manager's close ended the program"
fi
echo "settings done after $(ms_since "$t0") ms"

# ---- 5. help, from the folder with the odd name ----
key h
wait_for 5 test -s "$work/x-www-browser.args" || fail "the browser was not started"
expected=$(printf '%s\n' 1 "$prog/help.htm")
[ "$(cat "$work/x-www-browser.args")" = "$expected" ] ||
  fail "the browser got: $(cat "$work/x-www-browser.args")"
[ ! -e "$work/xdg-open.args" ] || fail "the fallback ran although the browser started"

# ---- Esc with no game: the program ends (after its farewell, sound being on) ----
key Escape
wait_for 5 sh -c "! kill -0 $game_pid 2>/dev/null" || fail "Esc did not end the program"
wait "$game_pid" || fail "the program ended with status $?: $(cat "$work/stderr")"
game_pid=""
echo "play ($wm): ok in $(ms_since "$t0") ms"
