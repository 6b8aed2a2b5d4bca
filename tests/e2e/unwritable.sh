#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy in a folder its player may not write, run by a user who is not root ("nobody"): the
# records it left beside itself are taken over once into the XDG folders, its new records go
# there, and they survive a restart; nothing beside the program changes.
# Usage: unwritable.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR HELP_PAGE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
help_page=$4
source "$(dirname "$0")/board.sh"

user=nobody
id "$user" >/dev/null 2>&1 || fail "no user $user to run the game as"
as_player() { setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups "$@"; }
[ "$(id -u)" -eq 0 ] || fail "this test needs root, to run the game as $user"

# The program's folder: the game, its help page and records from an earlier life (sound on,
# preview off, animation off; one score), all owned by root and not writable by the player.
chmod 755 "$work"
prog="$work/prog"
mkdir -p "$prog"
cp "$game" "$prog/calvorin"
cp "$help_page" "$prog/help.htm"
printf '\001\000\000' >"$prog/calvorin.ini"
printf 'Old\r\n-\r\n-\r\n-\r\n-\r\n5\r\n0\r\n0\r\n0\r\n0\r\n%s\r\n' \
  "$(($(printf 'Old----50000' | od -An -v -tu1 | tr -s ' \n' '\n' | awk '{s += $1} END {print s}')))" \
  >"$prog/caltop.txt"
chmod 555 "$prog"
as_player sh -c ": >'$prog/probe'" 2>/dev/null && fail "the player can write the program's folder"
find "$prog" -printf '%p %s %T@\n' | sort >"$work/before"

home="$work/home"
mkdir -p "$home"
chown "$user" "$home"
config="$home/cfg/calvorin/calvorin.ini" # XDG_CONFIG_HOME is set, XDG_DATA_HOME is not
scores="$home/.local/share/calvorin/caltop.txt"

start_x 1024x768x24
run_game() {
  (cd "$home" && as_player env -u XDG_DATA_HOME HOME="$home" XDG_CONFIG_HOME="$home/cfg" \
    SDL_AUDIODRIVER=dummy "$prog/calvorin" 2>"$work/stderr") &
  game_pid=$!
  await_field
}

# ---- first run: the old records are taken over; the new ones go to the XDG folders ----
run_game
await_bytes "$config" "1 0 0"
cmp -s "$prog/caltop.txt" "$scores" || fail "the old high scores were not taken over"
key s
await_bytes "$config" "0 0 0"
abort_with_name First "$scores"
quit
grep -q $'^Old\r' "$scores" || fail "the old entry was lost"

# ---- second run: both records survived; the files beside the program are not read again ----
run_game
key a
await_bytes "$config" "0 0 1"
abort_with_name Second "$scores"
quit
for name in Old First Second; do
  grep -q "^$name"$'\r' "$scores" || fail "$name is missing from the table: $(tr '\r\n' '  ' <"$scores")"
done
[ "$(stat -c %U "$scores")" = "$user" ] || fail "the table does not belong to the player"

find "$prog" -printf '%p %s %T@\n' | sort >"$work/after"
diff "$work/before" "$work/after" || fail "the program's folder changed"
echo "unwritable: ok"
