#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# calvorin.exe --help, from a shell as from a command prompt, prints the options and ends at
# once, naming where a Windows copy keeps its records; --version prints the version.
# calvorin.com, typed as "calvorin", does the same as a console program that a prompt waits for. In a console (a terminal under `script`) of code page 850
# or 65001, the German help and the refusal of --bogus read right whatever the code page, and
# cmd /c passes on the exit codes 0 and 2; sent to a file, the text is UTF-8.
# Usage: help.sh ZIP WINE_RUN TEMPLATE_PREFIX VERSION
source "$(dirname "$0")/../lib.sh"
zip=$1 wine_run=$2 template=$3 version=$4
source "$(dirname "$0")/wine.sh"
scratch_prefix
folder=$(unzip_portable "$zip" "$work/copy")
cd "$folder"
out=$(timeout 60 wine ./calvorin.exe --help 2>"$work/stderr" | tr -d '\r') || fail "--help ended with $?: $(cat "$work/stderr")"
for option in --help --version --scale; do
  grep -q -- "$option" <<<"$out" || fail "--help does not list $option: $out"
done
# The places of a Windows copy's records, none of Linux's.
grep -qF '%APPDATA%\Calvorin\' <<<"$out" && ! grep -qE 'XDG|~/\.' <<<"$out" ||
  fail "--help does not name the Windows places: $out"
out=$(timeout 60 wine ./calvorin.exe --version 2>>"$work/stderr" | tr -d '\r') || fail "--version ended with $?"
grep -q "$version" <<<"$out" || fail "--version printed: $out"

# in_console CODEPAGE PROGRAM ARGS...: PROGRAM ARGS in a German console of that code page, run
# by cmd /c; what the terminal showed, without its escape sequences, in $work/console; the
# status. PROGRAM calvorin is calvorin.com, the twin that a prompt waits for.
in_console() {
  local cp=$1
  shift
  LANGUAGE=de LANG=C.UTF-8 timeout 60 script -qec "wine cmd /c 'chcp $cp >nul & $*'" \
    /dev/null </dev/null | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r' >"$work/console"
  return "${PIPESTATUS[0]}"
}
# calvorin.com is a console program, which a prompt waits for; calvorin.exe a window program,
# which opens no console from the Start menu.
subsystem() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem[[:space:]]*//p'; }
[[ $(subsystem calvorin.com) == *"(Windows CUI)"* && $(subsystem calvorin.exe) == *"(Windows GUI)"* ]] ||
  fail "the subsystems: calvorin.com $(subsystem calvorin.com), calvorin.exe $(subsystem calvorin.exe)"
for program in calvorin.exe calvorin; do
  for cp in 850 65001; do
    status=0
    in_console "$cp" "$program" --help || status=$?
    [ "$status" = 0 ] || fail "$program, code page $cp: --help ended with $status: $(cat "$work/console")"
    grep -q "zählen" "$work/console" ||
      fail "$program, code page $cp: the help reads: $(cat "$work/console")"
    status=0
    in_console "$cp" "$program" --bogus || status=$?
    [ "$status" = 2 ] || fail "$program, code page $cp: --bogus ended with $status"
    grep -q "unbekannte Option »--bogus«" "$work/console" ||
      fail "$program, code page $cp: --bogus printed: $(cat "$work/console")"
  done
done
# The twin passes the game's status on through a batch file, as a script would run it.
printf '@calvorin --scale 0\r\n@echo status=%%ERRORLEVEL%%\r\n' >run.bat
out=$(timeout 60 wine cmd /c run.bat 2>&1 | tr -d '\r') || true  # cmd ends with the last status
grep -q '^status=2$' <<<"$out" || fail "a batch file saw: $out"
LANGUAGE=de timeout 60 wine cmd /c 'calvorin.exe --help' >"$work/help.txt" 2>>"$work/stderr" ||
  fail "--help into a file ended with $?"
grep -q $'zählen\.\r$' "$work/help.txt" || fail "--help into a file: $(head -c 400 "$work/help.txt")"
# The help pages in the zip speak of Windows' places and downloads, none of Linux's, and say
# where the source is.
for page in "$folder"/help*.htm; do
  grep -qF '%APPDATA%\Calvorin\' "$page" && grep -q 'nongnu.org/enigma' "$page" &&
    grep -qF "calvorin-$version-source.tar.xz" "$page" ||
    fail "${page##*/} does not name the Windows places, downloads and source archive"
  ! grep -qE '~/\.config|apt install|<!--(linux|windows|end)-->' "$page" ||
    fail "${page##*/} keeps Linux's words or the blocks' marks: $(grep -nE '~/\.config|apt install|<!--' "$page" | head -3)"
done
echo "help: ok"
