#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make install` into a scratch DESTDIR: every file in place and accepted by the validators;
# the installed program, started by its menu entry's Exec line with a scratch HOME, has the
# menu entry's class and an icon with alpha, keeps its records under that HOME, writes nothing
# beside itself, and opens the installed help page.
# Usage: install.sh SOURCE_DIR BUILD_DIR PATH/TO/calvorin-xwait ASSETS_DIR HELP_PAGE VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1
build=$2
xwait=$3
assets=$4
help_page=$5
version=$6
app_id=$7
source "$(dirname "$0")/board.sh"
source "$(dirname "$0")/installed_files.sh"
keep_install_records "$build"

root="$work/root"
prefix=/usr

# ---- an install that fails halfway takes back what it laid out ----
# The manual pages' folder is a file here, so the install stops after the program, the help
# pages and the menu entry are in place; they and the folders made for them go again.
broken="$work/broken"
mkdir -p "$broken$prefix/share"
echo "in the way" >"$broken$prefix/share/man"
if make -C "$source_dir" --no-print-directory install BUILD="$build" DESTDIR="$broken" \
  PREFIX="$prefix" >"$work/broken.log" 2>&1; then
  fail "make install into a DESTDIR it cannot fill ended well: $(cat "$work/broken.log")"
fi
grep -q "^-- Installing: $broken$prefix/games/calvorin$" "$work/broken.log" ||
  fail "the failing install did not get as far as the program: $(cat "$work/broken.log")"
grep -q "the files and folders it had made are removed again" "$work/broken.log" ||
  fail "the failing install does not say it took its files back: $(cat "$work/broken.log")"
left=$(cd "$broken" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./usr ./usr/share ./usr/share/man " ] ||
  fail "the failed install left behind: $left"
echo "a failed install: nothing left behind"
# The tree is built already, so `make install` only checks that and lays the files out.
make -C "$source_dir" --no-print-directory install BUILD="$build" DESTDIR="$root" PREFIX="$prefix" \
  >"$work/install.log" 2>&1 || fail "make install failed: $(cat "$work/install.log")"
grep -q "^-- Installing: $root$prefix/games/calvorin$" "$work/install.log" ||
  fail "make install did not lay out the program: $(cat "$work/install.log")"
grep '^-- [A-Z][a-z-]*: /' "$work/install.log" | grep -v "^-- [A-Z][a-z-]*: $root/" &&
  fail "make install wrote outside DESTDIR"
check_installed "$root" "$prefix" "$app_id" "$version" "$help_page"
echo "installed files: ok"

# ---- the installed program, as its menu entry starts it ----
home="$work/home"
mkdir -p "$home"
stand_in_browsers "$work"
find "$root" -printf '%p %s %T@\n' | sort >"$work/before"
exec_line=$(sed -n 's/^Exec=//p' "$root$prefix/share/applications/$app_id.desktop")
start_x 1024x768x24
# A desktop session has its message bus; here none is, and none may be started, whose files
# would land in HOME.
(cd / && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" SDL_AUDIODRIVER=dummy \
  DBUS_SESSION_BUS_ADDRESS=disabled: \
  PATH="$root$prefix/games:$work/bin:$PATH" $exec_line 2>"$work/stderr") &
game_pid=$!
await_field
# The window's class is the one the menu entry names, so that a dock ties them together.
window=$(xdotool search --onlyvisible --name '^Calvorin$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window of the game found"
wm_class=$(xprop -id "$window" WM_CLASS)
[ "$wm_class" = "WM_CLASS(STRING) = \"$app_id\", \"$app_id\"" ] ||
  fail "the window's class is not the entry's StartupWMClass $app_id: $wm_class"
# Its icon, as the window manager takes it (_NET_WM_ICON: the size, then ARGB pixels), carries
# the alpha channel: clear corners, a solid middle, no square of background around it.
mapfile -t icon < <(xprop -id "$window" -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON |
  sed 's/^_NET_WM_ICON *//' | tr ',' '\n' | tr -d ' ')
[ "${icon[0]}" = 64 ] && [ "${icon[1]}" = 64 ] && [ "${#icon[@]}" -ge $((2 + 64 * 64)) ] ||
  fail "the window's icon is not 64 x 64: ${icon[*]:0:3}"
((icon[2] >> 24 == 0 && icon[2 + 63] >> 24 == 0 && icon[2 + 32 * 64 + 32] >> 24 == 255)) ||
  fail "the window's icon has no alpha: corner ${icon[2]}, middle ${icon[2 + 32 * 64 + 32]}"
# Sound off (S), preview off (N): the options go to the player's config folder.
key s n
await_bytes "$home/.config/calvorin/calvorin.ini" "0 0 1"
abort_with_name Ins "$home/.local/share/calvorin/caltop.txt"
key h
wait_for 5 test -s "$work/x-www-browser.args" || fail "the browser was not started"
[ "$(cat "$work/x-www-browser.args")" = "$(printf '%s\n' 1 "$root$prefix/share/calvorin/help.htm")" ] ||
  fail "the browser got: $(cat "$work/x-www-browser.args")"
quit

# The records, and nothing else, under HOME; nothing new or changed in the installation.
# The game in progress went with the abort; the lock of its file stays. The name entered is
# kept in the preferences, for a controller's player.
diff <(printf '%s\n' .config/calvorin/calvorin.ini .config/calvorin/calvorin.prefs \
  .local/share/calvorin/caltop.txt .local/share/calvorin/calvorin.game.lock) \
  <(cd "$home" && find . -type f | sed 's|^\./||' | sort) ||
  fail "HOME holds other files than the records"
[ "$(stat -c %a "$home/.config/calvorin")" = 700 ] || fail "the config folder is not private"
find "$root" -printf '%p %s %T@\n' | sort >"$work/after"
diff "$work/before" "$work/after" || fail "the program changed its installation"
echo "install: ok"

# ---- make uninstall: the files go, and so do the folders the install made ----
make -C "$source_dir" --no-print-directory uninstall BUILD="$build" DESTDIR="$root" PREFIX="$prefix" \
  >"$work/uninstall.log" 2>&1 || fail "make uninstall failed: $(cat "$work/uninstall.log")"
left=$(find "$root" -mindepth 1)
[ -z "$left" ] || fail "make uninstall left behind:$(printf '\n')$left"
echo "uninstall: ok"
