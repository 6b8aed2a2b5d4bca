#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under a scratch Wine prefix: /S installs silently for the current user into
# %LOCALAPPDATA%\Programs\Calvorin with a Start-menu shortcut and an Apps & features entry;
# the installed game starts and keeps its records in %APPDATA%\Calvorin\ (not beside
# itself); the uninstaller, with /S, removes the program's folder, the shortcut and the
# entry, and leaves the records.
# Usage: installer.sh SETUP_EXE WINE_RUN TEMPLATE_PREFIX XWAIT ASSETS_DIR none|openbox
source "$(dirname "$0")/../lib.sh"
setup=$1 wine_run=$2 template=$3 xwait=$4 assets=$5 wm=$6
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
quit
wineserver -w

# The uninstaller copies itself away and removes the folder; wineserver -w waits for that copy.
wine "$inst/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed with $?"
wineserver -w
[ ! -e "$inst" ] || fail "the program folder is left: $(ls -la "$inst")"
[ ! -e "$shortcut" ] || fail "the shortcut is left"
! wine reg query "$key_path" >/dev/null 2>&1 || fail "the Apps & features entry is left"
[ -f "$records/calvorin.ini" ] && [ -f "$records/caltop.txt" ] || fail "the records went with the program"
check_caltop "$records/caltop.txt" Ins
echo "installer ($wm): ok in $(ms_since "$t0") ms"
