#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable Windows copy under Wine, as a player on Windows would use it: the zip unzipped
# into a folder named in Cyrillic letters; started, the intro skipped by a key; the play area
# where the Linux program shows it and the same pixels; a click on a cell places a piece;
# (alone on the screen) a whole game played until the field is full and a name entered,
# (under openbox) a game aborted and its name entered; caltop.txt beside the program in the
# Linux format; then a game in progress, the Wine process killed with SIGKILL, and the same
# field shown at the next start.
# Usage: portable.sh ZIP WINE_RUN TEMPLATE_PREFIX XWAIT ASSETS_DIR LINUX_CALVORIN none|openbox
source "$(dirname "$0")/../lib.sh"
zip=$1 wine_run=$2 template=$3 xwait=$4 assets=$5 linux=$6 wm=$7
source "$(dirname "$0")/../board.sh"
source "$(dirname "$0")/wine.sh"
t0=$(date +%s%N)
shots=${CALVORIN_E2E_SHOTS:-$work}
mkdir -p "$shots"

scratch_prefix
folder=$(unzip_portable "$zip" "$work/Игры")
echo "prefix and copy ready after $(ms_since "$t0") ms"


# skip_intro: a key until the field shows (keys sent before the window has the focus are lost).
skip_intro() {
  local tries=0
  until "$xwait" 1000 pixel "$(cell_x 1 5),$(cell_y 1 5)=$empty" "$(cell_x 9 13),$(cell_y 9 13)=$empty" \
    2>/dev/null; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/stderr")"
    tries=$((tries + 1))
    [ $tries -le 40 ] || fail "the field never showed"
    key space
  done
}

# ---- the Linux program's play area, on a screen of the same size of its own ----
mkdir -p "$work/linux-x"
work_of_test=$work
work=$work/linux-x start_x 1024x768x24
work=$work_of_test
linux_game=$(private_copy "$linux" "$work/linux")
SDL_AUDIODRIVER=dummy "$linux_game" 2>"$work/linux.stderr" &
game_pid=$!
skip_intro
sleep 0.5
play_area "$work/linux.png"
kill "$game_pid" "$xvfb_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

# ---- the Windows program's screen ----
start_x 1024x768x24
wm_pid=""
[ "$wm" = openbox ] && start_openbox "$work"
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; WINEPREFIX=$work/wineprefix wineserver -k 2>/dev/null || true; cleanup' EXIT

# ---- the Windows program ----
start_windows_game "$folder"
began=$(date +%s%N)
skip_intro
echo "field shown $(ms_since "$began") ms after wine started calvorin.exe"
sleep 0.5
play_area "$shots/windows-board-$wm.png"
cp "$work/linux.png" "$shots/linux-board-$wm.png"
# The preview's three pieces are drawn at random; the rest is compared pixel for pixel.
for f in "$work/linux.png" "$shots/windows-board-$wm.png"; do
  convert "$f" -fill black -draw "rectangle 116,190 194,420" "${f%.png}-masked.png"
done
differ=$(compare -metric AE "$work/linux-masked.png" "$shots/windows-board-$wm-masked.png" \
  "$shots/board-diff-$wm.png" 2>&1 || true)
[ "$differ" = 0 ] || fail "the play area differs from the Linux program's in $differ pixels (see $shots/board-diff-$wm.png)"
echo "play area: at the Linux program's place, the same pixels (the random preview aside)"
# The icon Wine hands the window manager (_NET_WM_ICON, from the window's Windows icon) keeps
# the alpha channel: clear corners and a solid middle at every size it gives.
window=$(xdotool search --onlyvisible --name '^Calvorin$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window named Calvorin"
mapfile -t icon < <(xprop -id "$window" -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON |
  sed 's/^_NET_WM_ICON *//' | tr ',' '\n' | tr -d ' ')
[ "${#icon[@]}" -gt 2 ] && [ "${icon[0]}" -ge 16 ] || fail "the window has no icon: ${icon[*]:0:3}"
at=0 sizes=""
while [ $((at + 2)) -lt "${#icon[@]}" ]; do
  w=${icon[$at]} h=${icon[$((at + 1))]} px=$((at + 2))
  ((icon[px] >> 24 == 0 && icon[px + w * h / 2 + w / 2] >> 24 == 255)) ||
    fail "the ${w}x$h icon has no alpha: corner ${icon[$px]}, middle ${icon[$((px + w * h / 2 + w / 2))]}"
  sizes+=" ${w}x$h"
  at=$((px + w * h))
done
echo "the window's icon, with alpha:$sizes"

# Sound, animation and the preview off, as the Linux session test plays: each move scores,
# and every game ends with a name to enter.
first_key s "$folder/calvorin.ini" "0 1 1"
key a n
await_bytes "$folder/calvorin.ini" "0 0 0"

# ---- a click on a cell places a piece; then a whole game, or an aborted one ----
if [ "$wm" = none ]; then
  key p
  sleep 1
  moves=0
  first=""
  for cell in "${cells[@]}"; do
    free "$cell" || continue
    place "$cell" || fail "a click on $cell placed no piece"
    first=$cell
    break
  done
  [ -n "$first" ] || fail "no free cell to click"
  echo "a click placed a piece on $first"
  rounds=0
  until seen "$name_field"; do
    rounds=$((rounds + 1))
    [ $rounds -le 20 ] || fail "the field never filled"
    for cell in "${cells[@]}"; do
      free "$cell" || continue
      place "$cell" || break
    done
    "$xwait" 1500 pixel "$name_field" >/dev/null 2>&1 || true
  done
  echo "field full after $(ms_since "$t0") ms, $moves moves"
  key End $(printf 'BackSpace %.0s' $(seq 12))
  xdotool type --delay 20 "Zoe"
  key Return
  wait_for 10 grep -q "^Zoe"$'\r' "$folder/caltop.txt" ||
    fail "the name was not stored: $(od -c "$folder/caltop.txt" 2>&1 | head -3)"
  check_caltop "$folder/caltop.txt" Zoe
else
  abort_with_name Abo "$folder/caltop.txt"
  check_caltop "$folder/caltop.txt" Abo
fi
echo "caltop.txt beside the program, in the Linux format, after $(ms_since "$t0") ms"
# The Linux program reads the same file: its table shows the name.
cp "$folder/caltop.txt" "$work/linux/caltop.txt"

# ---- a game in progress, the Wine process killed, the same field at the next start ----
key p
sleep 1
placed=0
for cell in 5,9 3,7 7,11 1,5 9,13 5,3; do
  [ $placed -lt 3 ] || break
  free "$cell" || continue
  place "$cell" || fail "the cell $cell took no piece"
  placed=$((placed + 1))
done
# The move and the computer's pieces play out; the kept game follows each move.
wait_for 10 test -s "$folder/calvorin.game" || fail "no calvorin.game beside the program"
sleep 2
before=$(cells_state)
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
WINEPREFIX=$work/wineprefix wineserver -w
start_windows_game "$folder"
wait_for 30 sh -c '! "$1" 0 pixel "$2" 2>/dev/null' _ "$xwait" "$(cell_x 5 9),$(cell_y 5 9)=$empty" || true
# The kept game shows once the intro is skipped.
for _ in $(seq 40); do
  sleep 0.5
  after=$(cells_state)
  [ "$after" = "$before" ] && break
  key space
done
[ "$after" = "$before" ] || fail "the field after the restart differs: before [$before] after [$after]"
echo "the field kept over kill -9"
kill "$game_pid" 2>/dev/null || true
echo "portable ($wm): ok in $(ms_since "$t0") ms"
