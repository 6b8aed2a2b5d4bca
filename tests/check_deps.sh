#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/deps.sh against stand-ins for id, dpkg-query, sudo and apt-get on a PATH of their own:
# as root it installs the missing packages with apt-get; as another user through sudo; with
# neither root nor sudo it says in one line what to run instead, installs nothing and exits 3;
# with nothing missing it does nothing.
# Usage: check_deps.sh SOURCE_DIR
set -euo pipefail
deps=$1/tools/deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# stand_ins UID INSTALLED SUDO: a fresh bin folder; INSTALLED yes or no for every package.
stand_ins() {
  rm -rf "$work/bin" "$work/calls"
  mkdir -p "$work/bin"
  for tool in bash grep; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
  printf '#!/bin/bash\n[ "$1" = -u ] && echo %s\n' "$1" >"$work/bin/id"
  if [ "$2" = yes ]; then
    printf '#!/bin/bash\necho "install ok installed"\n' >"$work/bin/dpkg-query"
  else
    printf '#!/bin/bash\nexit 1\n' >"$work/bin/dpkg-query"
  fi
  printf '#!/bin/bash\necho "apt-get $*" >>%q\n' "$work/calls" >"$work/bin/apt-get"
  if [ "$3" = yes ]; then
    printf '#!/bin/bash\necho "sudo $1" >>%q\nexec "$@"\n' "$work/calls" >"$work/bin/sudo"
  fi
  chmod +x "$work/bin/"*
}
run() { # LIST: runs deps.sh LIST on the stand-ins; sets status
  status=0
  PATH="$work/bin" bash "$deps" "$1" >"$work/out" 2>"$work/err" </dev/null || status=$?
}

# Neither root nor sudo: one line, the packages named, nothing installed.
stand_ins 1000 no no
run run
[ "$status" = 3 ] || fail "without root and sudo: exit $status, not 3: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" = 1 ] || fail "without root and sudo, not one line: $(cat "$work/err")"
grep -q "run as root 'apt-get install g++ cmake .*fonts-dejavu-extra" "$work/err" ||
  fail "the line does not say what to run as root: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "without root and sudo, stdout: $(cat "$work/out")"
[ ! -e "$work/calls" ] || fail "without root and sudo, it ran: $(cat "$work/calls")"

# Through sudo, and as root: update, then the missing packages.
for who in sudo root; do
  if [ "$who" = sudo ]; then stand_ins 1000 no yes; else stand_ins 0 no no; fi
  run package
  [ "$status" = 0 ] || fail "$who: exit $status: $(cat "$work/err")"
  calls=$(grep '^apt-get' "$work/calls" || true)
  [ "$(echo "$calls" | sed -n 1p)" = "apt-get update -qq" ] || fail "$who: $(cat "$work/calls")"
  echo "$calls" | sed -n 2p | grep -q "^apt-get install -y -qq --no-install-recommends .* dpkg-dev file$" ||
    fail "$who: not the package list installed: $(cat "$work/calls")"
  if [ "$who" = sudo ]; then
    [ "$(grep -c '^sudo apt-get$' "$work/calls")" = 2 ] || fail "sudo was not used: $(cat "$work/calls")"
  elif grep -q '^sudo ' "$work/calls"; then
    fail "root used sudo: $(cat "$work/calls")"
  fi
done

# Nothing missing: nothing run, even without root and sudo.
stand_ins 1000 yes no
run test
[ "$status" = 0 ] && [ ! -e "$work/calls" ] && [ ! -s "$work/err" ] ||
  fail "with every package present: exit $status, ran $(cat "$work/calls" 2>/dev/null)"
run nonsense
[ "$status" = 2 ] || fail "an unknown list: exit $status"
echo "deps: ok"
