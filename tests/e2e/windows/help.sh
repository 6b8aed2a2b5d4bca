#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# calvorin.exe --help, from a shell as from a command prompt, prints the options and ends at
# once, naming where a Windows copy keeps its records; --version prints the version. In a console (a terminal under `script`) of code page 850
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

# in_console CODEPAGE ARGS...: calvorin.exe ARGS in a German console of that code page, run by
# cmd /c; what the terminal showed, without its escape sequences, in $work/console; the status.
in_console() {
  local cp=$1
  shift
  LANGUAGE=de LANG=C.UTF-8 timeout 60 script -qec "wine cmd /c 'chcp $cp >nul & calvorin.exe $*'" \
    /dev/null </dev/null | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r' >"$work/console"
  return "${PIPESTATUS[0]}"
}
for cp in 850 65001; do
  status=0
  in_console "$cp" --help || status=$?
  [ "$status" = 0 ] || fail "code page $cp: --help ended with $status: $(cat "$work/console")"
  grep -q "zählen" "$work/console" || fail "code page $cp: the help reads: $(cat "$work/console")"
  status=0
  in_console "$cp" --bogus || status=$?
  [ "$status" = 2 ] || fail "code page $cp: --bogus ended with $status"
  grep -q "unbekannte Option »--bogus«" "$work/console" ||
    fail "code page $cp: --bogus printed: $(cat "$work/console")"
done
LANGUAGE=de timeout 60 wine cmd /c 'calvorin.exe --help' >"$work/help.txt" 2>>"$work/stderr" ||
  fail "--help into a file ended with $?"
grep -q $'zählen\.\r$' "$work/help.txt" || fail "--help into a file: $(head -c 400 "$work/help.txt")"
# The help pages in the zip speak of Windows' places and downloads, none of Linux's.
for page in "$folder"/help*.htm; do
  grep -qF '%APPDATA%\Calvorin\' "$page" && grep -q 'nongnu.org/enigma' "$page" ||
    fail "${page##*/} does not name the Windows places and downloads"
  ! grep -qE '~/\.config|apt install|<!--(linux|windows|end)-->' "$page" ||
    fail "${page##*/} keeps Linux's words or the blocks' marks: $(grep -nE '~/\.config|apt install|<!--' "$page" | head -3)"
done
echo "help: ok"
