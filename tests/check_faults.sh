#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each end-to-end script fails when it should: run once with a planted fault, it ends with a
# status other than 0 and 77 (skipped) and says FAIL. The faults: a program that exits at once
# with status 3, a make or cpack that fails, and for the messages test a catalog that lacks
# one of the messages it checks. Every script of tests/e2e/ that is no sourced library has its
# case here, so a new one cannot go without.
# Usage: check_faults.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
e2e=$src/tests/e2e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

xwait=$build/tests/calvorin-xwait
assets=$src/assets
help=$src/help.htm
last_cell=$src/fuzz/corpus/saved_game/last_cell
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
app_id=org.example.calvorin

# The program that ends at once with the wrong status, and make and cpack that fail.
mkdir -p "$work/bin" "$work/game"
printf '#!/bin/sh\necho "a planted fault: this program ends at once" >&2\nexit 3\n' >"$work/game/calvorin"
printf '#!/bin/sh\necho "a planted fault: make fails" >&2\nexit 2\n' >"$work/bin/make"
cp "$work/bin/make" "$work/bin/cpack"
chmod +x "$work/game/calvorin" "$work/bin/make" "$work/bin/cpack"
# The files the tests copy from beside the program, so that the fault is the program's alone.
cp "$build"/help*.htm "$work/game/"
cp -r "$build/locale" "$work/game/locale"
game=$work/game/calvorin
# And one that starts and then hangs, showing nothing.
mkdir -p "$work/hung"
printf '#!/bin/sh
exec sleep 600
' >"$work/hung/calvorin"
chmod +x "$work/hung/calvorin"

# The real program beside catalogs of which German lacks "not a saved game".
mkdir -p "$work/messages"
cp "$build/calvorin" "$build"/help*.htm "$work/messages/"
cp -r "$build/locale" "$work/messages/locale"
msggrep --invert-match -K -F -e "not a saved game" "$src/po/de.po" |
  msgfmt -o "$work/messages/locale/de/LC_MESSAGES/calvorin.mo" -
echo de >"$work/linguas"

# NAME|WHAT THE FAIL LINE SAYS|ARGUMENTS (words, after $-expansion)
cases=(
  "command_line.sh||$game $version"
  "depth.sh||$game $xwait $assets 24"
  "fonts.sh||$game $xwait $assets"
  "fresh_clone.sh|make install in a fresh clone failed|$src $version $app_id"
  "install.sh||$src $build $xwait $assets $help $version $app_id"
  "install_records.sh||$src $build $work/bin/cpack $xwait $assets $help $version $app_id"
  "kept_at_the_end.sh||$game $xwait $assets $last_cell"
  "keyboard.sh||$game $xwait $assets"
  "languages.sh||$game $xwait $build/tests/calvorin-render-screens $assets"
  "messages.sh|not a saved game|$work/messages/calvorin $work/linguas"
  "monitors.sh||$game none"
  "monitors.sh||$game"
  "nothing_lost.sh||$game $xwait $assets none"
  "package.sh||$work/bin/cpack $build $help $version $app_id"
  "play.sh||$game $xwait $assets $help none"
  "saved_game.sh||$game $xwait $assets $last_cell none"
  "scale.sh||$game $xwait $assets none"
  "session_end.sh||$game $xwait $assets"
  "skip_intro.sh||$game $xwait $assets"
  "small_screen.sh||$game"
  "startup.sh||$game $xwait $assets"
  "unwritable.sh||$game $xwait $assets $help"
  "window_mode.sh||$game $xwait $assets"
  "window_panel.sh||$game $xwait"
  "with_the_window_manager.sh||$game $xwait $assets"
  "with_the_window_manager.sh|(it hangs)|$work/hung/calvorin $xwait $assets"
)

# Every test script has a case; the sourced libraries have none.
diff <(for c in "${cases[@]}"; do echo "${c%%|*}"; done | sort -u) \
  <(cd "$e2e" && ls ./*.sh | sed 's|^\./||' | grep -vxE 'lib\.sh|board\.sh|installed_files\.sh') ||
  fail "the cases above and the scripts of tests/e2e/ differ"

# All at once: each mostly waits for a window that never comes.
pids=()
for c in "${cases[@]}"; do
  name=${c%%|*}
  rest=${c#*|}
  read -ra args <<<"${rest#*|}"
  PATH="$work/bin:$PATH" timeout 300 bash "$e2e/$name" "${args[@]}" \
    >"$work/${#pids[@]}.out" 2>"$work/${#pids[@]}.err" </dev/null &
  pids+=($!)
done
bad=0
i=0
for c in "${cases[@]}"; do
  name=${c%%|*}
  rest=${c#*|}
  says=${rest%%|*}
  status=0
  wait "${pids[$i]}" || status=$?
  err=$work/$i.err
  i=$((i + 1))
  why=""
  if [ "$status" = 0 ] || [ "$status" = 77 ]; then
    why="ended with $status"
  elif [ "$status" = 124 ]; then
    why="did not end within 300 s"
  elif ! grep -q '^FAIL: ' "$err"; then
    why="ended with $status without saying FAIL"
  elif [ -n "$says" ] && ! grep '^FAIL: ' "$err" | grep -qF -- "$says"; then
    why="failed, but not on \"$says\""
  fi
  if [ -n "$why" ]; then
    echo "$name with a planted fault $why: $(tail -n 5 "$err")"
    bad=$((bad + 1))
  else
    echo "$name: fails ($status): $(grep -m1 '^FAIL: ' "$err" | cut -c1-120)"
  fi
done
[ "$bad" = 0 ] || fail "$bad of ${#cases[@]} scripts did not fail on their planted fault"
echo "faults: ok"
