#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The faces are linked into the program: with the system's fonts hidden (a tmpfs over
# /usr/share/fonts in a private mount namespace), the abort question's text is still drawn.
# Usage: fonts.sh PATH/TO/calvorin PATH/TO/calvorin-xwait ASSETS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game=$1
xwait=$2
assets=$3
game=$(private_copy "$game" "$work/prog")
source "$(dirname "$0")/board.sh"

# The X server keeps its own fonts: only the game runs in the namespace without any.
start_x 1024x768x24
cat >"$work/hidden.sh" <<'EOF2'
mount -t tmpfs none /usr/share/fonts || exit 97
[ -z "$(find /usr/share/fonts -mindepth 1)" ] || exit 98
exec "$@"
EOF2
SDL_AUDIODRIVER=dummy unshare -m --propagation private bash "$work/hidden.sh" "$game" \
  2>"$work/stderr" &
game_pid=$!
if ! "$xwait" 15000 pixel "$(cell_x 1 5),$(cell_y 1 5)=$empty" 2>/dev/null; then
  rc=0
  wait "$game_pid" || rc=$?
  [ $rc -eq 97 ] && fail "cannot mount a tmpfs over /usr/share/fonts (unshare -m needs root)"
  [ $rc -eq 98 ] && fail "the tmpfs did not hide the fonts"
  fail "the game did not show its field (status $rc): $(cat "$work/stderr")"
fi
# The game (unshare and bash exec into it) sees no font file at all: looked at from its own
# root (-r), which in a chroot is not the mount namespace's.
[ -z "$(nsenter -t "$game_pid" -m -r find /usr/share/fonts -type f | head -1)" ] ||
  fail "the game still sees fonts"
[ -n "$(find /usr/share/fonts -name 'DejaVuSans*.ttf' | head -1)" ] ||
  fail "the fonts are hidden outside the namespace too"

ask_abort
screenshot "$work/question.png"
# The question's label lies at (262, 281) in the play area, (12, 71) in the panel picture:
# where it differs from the bare panel, text was drawn.
convert "$work/question.png" -crop "281x17+$((ox + 262))+$((oy + 281))" +repage "$work/label.png"
convert "$assets/mesaj.bmp" -crop 281x17+12+71 +repage "$work/bare.png"
differ=$(compare -metric AE -fuzz 10% "$work/label.png" "$work/bare.png" null: 2>&1 || true)
echo "the question's label differs from the bare panel in $differ pixels"
[ "${differ%%.*}" -gt 150 ] 2>/dev/null || fail "no text in the abort question ($differ pixels)"
echo "fonts: ok"
