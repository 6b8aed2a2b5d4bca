# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after ../lib.sh by the end-to-end tests of the Windows program: a scratch Wine
# prefix of the test's own, the portable copy unzipped, the game started under Wine.
# Needs the variable template (a prefix made once, copied for each test: making one takes
# Wine some 25 s, copying it 2 s).
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# scratch_prefix: WINEPREFIX becomes a fresh prefix in $work; its processes end with the test.
scratch_prefix() {
  # Made and copied under the lock that tools/wine-run.sh takes to make a prefix; nothing
  # runs in the template but its wineboot, so each copy is of a prefix at rest.
  mkdir -p "$(dirname "$template")"
  (
    flock 9
    if [ ! -f "$template/.made" ]; then
      WINEPREFIX=$template wineboot -i >/dev/null 2>&1
      WINEPREFIX=$template wineserver -w
      touch "$template/.made"
    fi
    cp -a "$template" "$work/wineprefix"
  ) 9>"$template.lock"
  export WINEPREFIX=$work/wineprefix
  trap 'WINEPREFIX=$work/wineprefix wineserver -k 2>/dev/null || true; cleanup' EXIT
}

# unzip_portable ZIP DIR: the portable copy unzipped into DIR; prints its folder.
unzip_portable() {
  mkdir -p "$2"
  unzip -q "$1" -d "$2"
  local folder
  folder=$(echo "$2"/calvorin-*-win64)
  [ -x "$folder/calvorin.exe" ] || [ -f "$folder/calvorin.exe" ] || fail "no calvorin.exe in $1"
  echo "$folder"
}

# unix_path WINDOWS_PATH: where a Windows path of the scratch prefix lies.
unix_path() { winepath -u "$1" 2>/dev/null; }

# start_windows_game FOLDER [ARGS...]: calvorin.exe from FOLDER under Wine; sets game_pid (the
# Windows process itself: /usr/bin/wine ends by exec'ing it).
start_windows_game() {
  local folder=$1
  shift
  (cd "$folder" && SDL_AUDIODRIVER=dummy exec wine ./calvorin.exe "$@") 2>>"$work/stderr" &
  game_pid=$!
}

# play_area FILE: the play area (800 x 600 at the origin) of the screen, as a PNG.
play_area() {
  import -display "$DISPLAY" -window root -crop "800x600+$ox+$oy" +repage "$1"
}

# cells_state: one colour a cell, all 61, from one screenshot.
cells_state() {
  local shot=$work/cells.png pts=() cell
  import -display "$DISPLAY" -window root "$shot"
  for cell in "${cells[@]}"; do pts+=("$(cell_x "${cell%,*}" "${cell#*,}"),$(cell_y "${cell%,*}" "${cell#*,}")"); done
  pixels "$shot" "${pts[@]}" | tr '\n' ' '
}

# check_caltop FILE NAMES...: the high-score file in the Linux format, byte for byte: eleven
# lines ended by CR LF, five names and five scores best first, then the checksum of the lines;
# each NAME among the names.
check_caltop() {
  local f=$1 i
  shift
  [ "$(wc -l <"$f")" -eq 11 ] || fail "caltop.txt: $(wc -l <"$f") lines"
  [ "$(grep -c $'\r$' "$f")" -eq 11 ] || fail "caltop.txt: lines not ended by CR LF"
  mapfile -t lines < <(tr -d '\r' <"$f")
  local joined="" sum
  for i in 0 1 2 3 4 5 6 7 8 9; do joined+="${lines[$i]}"; done
  sum=$(printf '%s' "$joined" | od -An -v -tu1 | tr -s ' \n' '\n' | awk '{s += $1} END {print s + 0}')
  [ "$sum" = "${lines[10]}" ] || fail "caltop.txt: checksum ${lines[10]}, the lines sum to $sum"
  local names=" ${lines[*]:0:5} "
  for i in "$@"; do [[ $names == *" $i "* ]] || fail "caltop.txt names:$names (no $i)"; done
  for i in 5 6 7 8; do
    [[ ${lines[$i]} =~ ^[0-9]+$ ]] || fail "caltop.txt: score line '${lines[$i]}'"
    [ "${lines[$i]}" -ge "${lines[$((i + 1))]}" ] || fail "caltop.txt: scores out of order"
  done
}

# first_key KEY FILE "B B B": KEY, sent again while FILE does not exist yet (the first keys
# after the intro may come before the window takes them), until FILE holds the bytes.
first_key() {
  local tries=0
  until [ -e "$2" ]; do
    key "$1"
    tries=$((tries + 1))
    [ $tries -le 10 ] || fail "$1 wrote no $2"
    wait_for 2 test -e "$2" || true
  done
  await_bytes "$2" "$3"
}
