#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands on really fresh machines: in each Debian 12 root, a clone of this tree
# runs `make run` until the game's window maps on an Xvfb of the host (its socket bound in),
# then `make install DESTDIR=...`; with --make-test, `make test` too. Two roots:
#   minimal  `mmdebstrap --variant=apt` and git, make and sudo: none of the build's packages
#   image    the packages of a new machine of this project's kind (tools/image-packages.txt);
#            those the archive lacks are named and skipped
# Each root is built once and kept in CALVORIN_ROOTS (~/.cache/calvorin/roots), named by the
# hash of what went into it; a run works on an overlay of it, so the packages and the build of
# a run go with the run. The mirror is the machine's own: its apt sources are handed to
# mmdebstrap as they are. Everything runs in private mount and PID namespaces, so the mounts
# and every process of a run end with it, however it ends.
# Usage: fresh-root.sh [--make-test] SOURCE_DIR [minimal|image]...    (both by default)
#        CALVORIN_ROOT_TEST='COMMAND' runs COMMAND in the clone in place of `make test`
# Exits 77 (skipped), with one line, where this machine cannot make a root.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
suite=bookworm
roots=${CALVORIN_ROOTS:-$HOME/.cache/calvorin/roots}
jobs=${JOBS:-$(nproc)}
# How long a build may go without a new line in its log before it counts as hung.
quiet_limit=${CALVORIN_ROOT_QUIET:-600}

skip() {
  echo "SKIP: fresh-root: $*"
  exit 77
}
fail() {
  echo "FAIL: fresh-root: $*" >&2
  exit 1
}
elapsed() { # START_NS: seconds since, to a tenth
  local ms=$((($(date +%s%N) - $1) / 1000000))
  echo "$((ms / 1000)).$((ms % 1000 / 100))"
}

make_test=no
if [ "${1:-}" = --make-test ]; then
  make_test=yes
  shift
fi
[ $# -ge 1 ] || {
  echo "usage: $0 [--make-test] SOURCE_DIR [minimal|image]..." >&2
  exit 2
}
source_dir=$(cd "$1" && pwd)
shift
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(minimal image)
for kind in "${kinds[@]}"; do
  case $kind in
    minimal | image) ;;
    *)
      echo "$0: no root of kind $kind (minimal, image)" >&2
      exit 2
      ;;
  esac
done

# ---- what this machine needs to make a root ----
# `make test` in a fresh root runs this test too: roots inside roots prove nothing more.
[ "${CALVORIN_IN_FRESH_ROOT:-}" != 1 ] || skip "this is a fresh root already"
[ "$(id -u)" = 0 ] || skip "needs root (mmdebstrap, chroot and mounts)"
for tool in mmdebstrap unshare chroot Xvfb xdotool git; do
  command -v "$tool" >/dev/null || skip "no $tool here (make deps installs it)"
done
git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null || skip "$source_dir is no git checkout"

# ---- into private namespaces: every mount and process of the run ends with it ----
if [ "${CALVORIN_FRESH_ROOT_INSIDE:-}" != 1 ]; then
  unshare -m --propagation private true 2>/dev/null || skip "cannot make a private mount namespace"
  args=()
  [ "$make_test" = no ] || args+=(--make-test)
  exec env CALVORIN_FRESH_ROOT_INSIDE=1 unshare -m -p -f --kill-child --mount-proc \
    --propagation private bash "$0" "${args[@]}" "$source_dir" "${kinds[@]}"
fi

# The machine's own apt sources, as mmdebstrap takes them: each file a mirror argument.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -q '^[^#]' "$f" && sources+=("$f")
done
[ ${#sources[@]} -gt 0 ] || skip "this machine has no apt sources to take the mirror from"

# packages_of KIND: the packages the root gets on top of --variant=apt, one a line
packages_of() {
  case $1 in
    minimal) printf '%s\n' git make sudo ;;
    image) grep -v '^#' "$here/image-packages.txt" ;;
  esac
}

# root_of KIND: builds the root if it is not kept yet; sets root to its folder.
root_of() {
  local kind=$1 wanted key lacking=() p
  mapfile -t wanted < <(packages_of "$kind")
  # The archive's versions of each package, from this machine's package lists (madison, not
  # policy: a package installed here from elsewhere has a candidate but no archive).
  local available
  available=$(apt-cache madison "${wanted[@]}" 2>/dev/null | awk -F' *[|] *' '{ sub(/^ +/, "", $1); print $1 }' |
    sort -u)
  local include=()
  for p in "${wanted[@]}"; do
    if grep -qxF "$p" <<<"$available"; then include+=("$p"); else lacking+=("$p"); fi
  done
  [ ${#lacking[@]} -eq 0 ] ||
    echo "$kind root: the archive lacks ${#lacking[@]} of the packages, skipped: ${lacking[*]}"
  key=$( (echo "$suite apt $kind" && printf '%s\n' "${include[@]}" && cat "${sources[@]}") |
    sha256sum | cut -c1-16)
  root=$roots/$kind-$key
  mkdir -p "$roots"
  (
    flock 9
    [ -f "$root/.made" ] && exit 0
    rm -rf "$root.new"
    local start
    start=$(date +%s%N)
    echo "$kind root: building $root (${#include[@]} packages)"
    mmdebstrap --quiet --variant=apt --include="$(
      IFS=,
      echo "${include[*]}"
    )" "$suite" "$root.new" "${sources[@]}" >"$roots/$kind-$key.log" 2>&1 || {
      rm -rf "$root.new"
      fail "mmdebstrap failed for the $kind root: $(tail -c 3000 "$roots/$kind-$key.log")"
    }
    touch "$root.new/.made"
    mv "$root.new" "$root"
    echo "$kind root: built in $(elapsed "$start") s"
  ) 9>"$roots/.lock" &
  wait $!
}

# ---- the host's X server, whose socket each root gets ----
work=$(mktemp -d)
export work jobs # for the session that runs make run
cleanup() {
  # This script is the first process of its own PID namespace: -1 is every process it started
  # there (make, apt, the game, Xvfb), and nothing outside. The mounts go with the namespace
  # too; they are taken down here so that the scratch files can go at once.
  if [ $$ = 1 ]; then
    kill -KILL -1 2>/dev/null || true
    while wait -n 2>/dev/null; do :; done
  fi
  umount -R -l "$work/merged" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
# fg COMMAND...: runs COMMAND and waits for it, so that a signal ends the run at once (bash
# keeps a trap until the command it waits on in the foreground has ended).
fg() {
  "$@" &
  wait $!
}
source "$here/xvfb.sh"
start_xvfb 1024x768x24 "$work" -extension GLX -noreset || fail "Xvfb did not start"

# in_root COMMAND: runs a shell command in the root as a fresh login would, in the clone
in_root() {
  chroot "$work/merged" env -i HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy \
    CALVORIN_IN_FRESH_ROOT=1 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin JOBS="$jobs" \
    DEBIAN_FRONTEND=noninteractive bash -c "cd /root/calvorin && $1"
}

# watch LOG PID SECONDS CONDITION...: until CONDITION holds, while PID lives and LOG grows
# (a build that prints nothing for quiet_limit seconds is hung, however long it may take).
watch() {
  local log=$1 pid=$2 limit=$3 size=-1 still=0
  shift 3
  local start
  start=$(date +%s%N)
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || return 2
    local now
    now=$(stat -c %s "$log")
    if [ "$now" = "$size" ]; then still=$((still + 1)); else still=0 size=$now; fi
    [ "$still" -lt $((quiet_limit * 2)) ] || return 3
    [ $((($(date +%s%N) - start) / 1000000000)) -lt "$limit" ] || return 4
    sleep 0.5
  done
}
window_maps() { xdotool search --onlyvisible --name '^Calvorin$' >/dev/null 2>&1; }

for kind in "${kinds[@]}"; do
  root_of "$kind"
  # A run's own layer over the kept root.
  rm -rf "$work/upper" "$work/lower-work"
  mkdir -p "$work/upper" "$work/lower-work" "$work/merged"
  mount -t overlay overlay -o "lowerdir=$root,upperdir=$work/upper,workdir=$work/lower-work" \
    "$work/merged"
  mount -t proc proc "$work/merged/proc"
  mount -t sysfs sys "$work/merged/sys"
  mount --rbind /dev "$work/merged/dev"
  mount -t tmpfs tmpfs "$work/merged/tmp"
  # The socket of this run's display alone: the X servers of tests inside the root make their
  # own in the root's /tmp, and cannot remove another server's socket on the host.
  mkdir -p "$work/merged/tmp/.X11-unix"
  touch "$work/merged/tmp/.X11-unix/X${DISPLAY#:}"
  mount --bind -o ro "/tmp/.X11-unix/X${DISPLAY#:}" "$work/merged/tmp/.X11-unix/X${DISPLAY#:}"
  # Downloaded packages are kept for the next run of this root (apt checks them).
  mkdir -p "$roots/archives-$kind/partial"
  mount --bind "$roots/archives-$kind" "$work/merged/var/cache/apt/archives"
  rm -f "$work/merged/etc/resolv.conf"
  cp -L /etc/resolv.conf "$work/merged/etc/resolv.conf"

  # ---- clone to the first window ----
  start=$(date +%s%N)
  fg git clone --quiet "$source_dir" "$work/merged/root/calvorin"
  log=$work/$kind-run.log
  # A session of its own, so that the game and make end together.
  setsid bash -c "$(declare -f in_root); in_root 'exec make run'" >"$log" 2>&1 &
  run_pid=$!
  status=0
  watch "$log" "$run_pid" 3600 window_maps || status=$?
  case $status in
    0) first_window=$(elapsed "$start") ;;
    2) fail "$kind root: make run ended before the window showed: $(tail -n 30 "$log")" ;;
    3) fail "$kind root: make run printed nothing for ${quiet_limit} s and no window: $(tail -n 30 "$log")" ;;
    *) fail "$kind root: no window within an hour: $(tail -n 30 "$log")" ;;
  esac
  echo "$kind root: make run, from git clone to the game's window: $first_window s"
  kill -TERM -- "-$run_pid" 2>/dev/null || true
  wait "$run_pid" 2>/dev/null || true

  # ---- make install into a scratch DESTDIR ----
  start=$(date +%s%N)
  fg in_root 'exec make install DESTDIR=/tmp/stage' >"$work/$kind-install.log" 2>&1 ||
    fail "$kind root: make install failed: $(tail -n 30 "$work/$kind-install.log")"
  for f in games/calvorin share/man/de/man6/calvorin.6.gz share/locale/de/LC_MESSAGES/calvorin.mo \
    share/applications/org.example.calvorin.desktop; do
    [ -f "$work/merged/tmp/stage/usr/local/$f" ] || fail "$kind root: make install laid out no $f"
  done
  echo "$kind root: make install DESTDIR=...: $(elapsed "$start") s"

  if [ "$make_test" = yes ]; then
    start=$(date +%s%N)
    if ! fg in_root "${CALVORIN_ROOT_TEST:-exec make test}" >"$work/$kind-test.log" 2>&1; then
      # The whole log outlives the run, beside the roots.
      cp "$work/$kind-test.log" "$roots/$kind-test.log"
      fail "$kind root: make test failed (all of it in $roots/$kind-test.log):" \
        "$(grep -A3 -E '^The following tests FAILED|Error [0-9]+$' "$work/$kind-test.log" | tail -n 20)"
    fi
    grep -E '^[0-9]+% tests passed' "$work/$kind-test.log" | sed "s/^/$kind root: make test: /"
    echo "$kind root: make test: $(elapsed "$start") s"
  fi
  umount -R "$work/merged"
done
echo "fresh-root: ok"
