#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under a scratch Wine prefix: /S installs silently for the current user into
# %LOCALAPPDATA%\Programs\Calvorin with a Start-menu shortcut and an Apps & features entry
# (version, publisher, size, help link); the installed game starts and keeps its records in
# %APPDATA%\Calvorin\ (not beside itself). The installer run again while the game runs with
# a score waiting ends the game, which saves the score, and replaces the program. With a
# calvorin.exe that will not end (a stand-in holding the file), the installer and the
# uninstaller change nothing, exit with 3 and say why. The uninstaller, with /S, removes the
# program's folder, the shortcut and the entry, and leaves the records. A reinstall goes to
# the folder that /D= chose the last time.
# Usage: installer.sh SETUP_EXE WINE_RUN TEMPLATE_PREFIX XWAIT ASSETS_DIR none|openbox HOLDER_EXE
source "$(dirname "$0")/../lib.sh"
setup=$1 wine_run=$2 template=$3 xwait=$4 assets=$5 wm=$6 holder=$7
source "$(dirname "$0")/../board.sh"
source "$(dirname "$0")/wine.sh"
t0=$(date +%s%N)

scratch_prefix
start_x 1024x768x24
wm_pid=""
[ "$wm" = openbox ] && start_openbox "$work"
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; WINEPREFIX=$work/wineprefix wineserver -k 2>/dev/null || true; cleanup' EXIT
winvar() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
local_app=$(unix_path "$(winvar LOCALAPPDATA)")
roaming=$(unix_path "$(winvar APPDATA)")
[ -d "$local_app" ] && [ -d "$roaming" ] || fail "no profile folders in the prefix: '$local_app' '$roaming'"
inst=$local_app/Programs/Calvorin
shortcut=$roaming/Microsoft/Windows/Start\ Menu/Programs/Calvorin.lnk
records=$roaming/Calvorin
key_path='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Calvorin'

cp "$setup" "$work/setup.exe"
wine "$work/setup.exe" /S >/dev/null 2>&1 || fail "the installer failed with $?"
wineserver -w
[ -f "$inst/calvorin.exe" ] || fail "no $inst/calvorin.exe: $(ls -la "$local_app/Programs" 2>&1)"
[ -f "$inst/installed" ] && [ -f "$inst/uninstall.exe" ] && [ -f "$inst/help.htm" ] &&
  [ -f "$inst/locale/de/LC_MESSAGES/calvorin.mo" ] || fail "the installed folder lacks files: $(ls "$inst")"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
grep -aq 'calvorin.exe' "$shortcut" || fail "the shortcut does not name calvorin.exe"
wine reg query "$key_path" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' ||
  fail "no Apps & features entry"
reg_value() { wine reg query "$key_path" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n {$1 = $2 = ""; sub(/^ +/, ""); print}'; }
[ -n "$(reg_value DisplayVersion)" ] && [ "$(reg_value Publisher)" = "Calvorin developers" ] ||
  fail "the entry's version or publisher: '$(reg_value DisplayVersion)' '$(reg_value Publisher)'"
[ "$(reg_value HelpLink)" = "$(winvar LOCALAPPDATA)\Programs\Calvorin\help.htm" ] ||
  fail "the entry's help link: $(reg_value HelpLink)"
size_kib=$(($(reg_value EstimatedSize)))
actual_kib=$(($(du -sb "$inst" | cut -f1) / 1024))
[ "$size_kib" -ge $((actual_kib * 9 / 10)) ] && [ "$size_kib" -le $((actual_kib * 11 / 10 + 1)) ] ||
  fail "the entry's size is $size_kib KiB, the folder's $actual_kib KiB"
echo "installed after $(ms_since "$t0") ms"

# The installed copy keeps its options and scores in %APPDATA%\Calvorin.
start_windows_game "$inst"
for tries in $(seq 40); do
  "$xwait" 1000 pixel "$(cell_x 1 5),$(cell_y 1 5)=$empty" 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/stderr")"
  key space
done
first_key s "$records/calvorin.ini" "0 1 1"
key n
await_bytes "$records/calvorin.ini" "0 0 1"
abort_with_name Ins "$records/caltop.txt"
check_caltop "$records/caltop.txt" Ins
[ ! -e "$inst/calvorin.ini" ] && [ ! -e "$inst/caltop.txt" ] || fail "the installed copy wrote records beside itself"

# The installer again, as an upgrade, while the game runs with a score in the name panel: the
# game ends with the score saved, and the program is replaced (it had an old date before).
new_game() {
  local tries
  for tries in $(seq 40); do
    "$xwait" 1000 pixel "$(cell_x 1 5),$(cell_y 1 5)=$empty" "$(cell_x 5 9),$(cell_y 5 9)=$empty" \
      2>/dev/null && return
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/stderr")"
    key space
  done
  fail "no new game"
}
new_game
ask_abort
key Return
what="the name panel after the abort" await 3000 "$name_field"
key End $(printf 'BackSpace %.0s' $(seq 12))
xdotool type --delay 20 "Upg"
touch -d 2001-01-01 "$inst/calvorin.exe"
wine "$work/setup.exe" /S >/dev/null 2>"$work/setup.err" || fail "the upgrade failed with $?: $(cat "$work/setup.err")"
wait_for 10 sh -c "! kill -0 $game_pid 2>/dev/null" || fail "the game still runs after the upgrade"
game_pid=""
wineserver -w
grep -q "^Upg"$'\r' "$records/caltop.txt" || fail "the waiting score was lost: $(tr '\r\n' '  ' <"$records/caltop.txt")"
check_caltop "$records/caltop.txt" Ins Upg
[ "$(date -r "$inst/calvorin.exe" +%Y)" != 2001 ] || fail "the upgrade left the old calvorin.exe"
cmp -s "$inst/calvorin.exe" "$(dirname "$setup")/calvorin-"*-win64/calvorin.exe ||
  fail "the upgraded calvorin.exe is not the new one"
echo "upgraded a running game after $(ms_since "$t0") ms"

# A calvorin.exe of the folder that will not end: a stand-in holding its own file, with no
# window to be asked. The installer and the uninstaller give up, changing nothing, and say so.
cp "$inst/calvorin.exe" "$work/calvorin.exe.real"
cp "$holder" "$inst/calvorin.exe"
mkdir -p "$work/held"
mkfifo "$work/hold"
(cd "$inst" && exec wine ./calvorin.exe 'C:/held/' 'C:/held/ready') <"$work/hold" 2>>"$work/stderr" &
holder_pid=$!
# The stand-in ends when its input does: the writer is a process of its own, so that no Wine
# process started meanwhile inherits the pipe and keeps it open.
sleep 600 >"$work/hold" &
writer_pid=$!
mkdir -p "$WINEPREFIX/drive_c/held"
wait_for 20 test -e "$WINEPREFIX/drive_c/held/ready" || fail "the stand-in did not start"
status=0
wine "$work/setup.exe" /S >/dev/null 2>"$work/setup.err" || status=$?
[ "$status" = 3 ] || fail "the installer beside a calvorin.exe that will not end exited with $status"
grep -q "calvorin.exe is in use and cannot be replaced" "$work/setup.err" ||
  fail "the installer did not say why: $(cat "$work/setup.err")"
cmp -s "$inst/calvorin.exe" "$holder" || fail "the installer changed the held calvorin.exe"
status=0
wine "$inst/uninstall.exe" /S "_?=$(winvar LOCALAPPDATA)\Programs\Calvorin" >/dev/null 2>"$work/uninstall.err" || status=$?
[ "$status" = 3 ] || fail "the uninstaller beside a calvorin.exe that will not end exited with $status"
grep -q "calvorin.exe is in use and cannot be removed" "$work/uninstall.err" ||
  fail "the uninstaller did not say why: $(cat "$work/uninstall.err")"
[ -f "$inst/help.htm" ] && [ -f "$inst/uninstall.exe" ] && [ -f "$shortcut" ] &&
  wine reg query "$key_path" >/dev/null 2>&1 || fail "the uninstaller removed part of the game"
kill "$writer_pid"
wait_for 10 sh -c "! kill -0 $holder_pid 2>/dev/null" || fail "the stand-in did not end"
cp "$work/calvorin.exe.real" "$inst/calvorin.exe"
wineserver -w
echo "refused beside a held calvorin.exe after $(ms_since "$t0") ms"

# The uninstaller copies itself away and removes the folder; wineserver -w waits for that copy.
wine "$inst/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed with $?"
wineserver -w
[ ! -e "$inst" ] || fail "the program folder is left: $(ls -la "$inst")"
[ ! -e "$shortcut" ] || fail "the shortcut is left"
! wine reg query "$key_path" >/dev/null 2>&1 || fail "the Apps & features entry is left"
[ -f "$records/calvorin.ini" ] && [ -f "$records/caltop.txt" ] || fail "the records went with the program"
check_caltop "$records/caltop.txt" Ins Upg

# The folder that /D= chose is where the next installer goes.
chosen='C:\Spiele für Zoë\Калворин'
chosen_unix=$WINEPREFIX/drive_c/Spiele\ für\ Zoë/Калворин
# /D= is read unquoted, as a command prompt passes it on.
cp "$work/setup.exe" "$WINEPREFIX/drive_c/setup.exe"
LC_ALL=C.UTF-8 wine cmd /c "C:\\setup.exe /S /D=$chosen" >/dev/null 2>&1 ||
  fail "the installer into $chosen failed with $?"
wineserver -w
[ -f "$chosen_unix/calvorin.exe" ] || fail "nothing in $chosen_unix"
touch -d 2001-01-01 "$chosen_unix/calvorin.exe"
wine "$work/setup.exe" /S >/dev/null 2>&1 || fail "the reinstall failed with $?"
wineserver -w
[ "$(date -r "$chosen_unix/calvorin.exe" +%Y)" != 2001 ] || fail "the reinstall did not go to $chosen"
[ ! -e "$inst" ] || fail "the reinstall went to the default folder: $(ls "$inst")"
wine "$chosen_unix/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed with $?"
wineserver -w
[ ! -e "$chosen_unix" ] || fail "the chosen folder is left: $(ls -la "$chosen_unix")"
echo "installer ($wm): ok in $(ms_since "$t0") ms"
