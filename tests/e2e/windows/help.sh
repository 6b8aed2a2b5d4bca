#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# calvorin.exe --help, from a shell as from a command prompt, prints the options and ends at
# once; --version prints the version.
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
out=$(timeout 60 wine ./calvorin.exe --version 2>>"$work/stderr" | tr -d '\r') || fail "--version ended with $?"
grep -q "$version" <<<"$out" || fail "--version printed: $out"
echo "help: ok"
