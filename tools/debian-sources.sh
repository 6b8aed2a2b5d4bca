# SPDX-License-Identifier: GPL-3.0-or-later
# What tools/windows-deps.sh and tools/web-deps.sh share, sourced by both: the versions to
# build, the cache keyed by them and its lock, and the fetching of Debian's source packages
# through a private deb-src list and private apt state, so the machine's apt set-up stays as
# it was.
#
# The sourcing script sets, before it calls these:
#   say               its log line (to stderr)
#   from_binary       each source package by the binary package the Linux build takes it from
#   sources           the source packages, in the order they are built
#   deps_list         the list of tools/deps.sh that installs them (for the messages)

# The source version of each package as installed here: the version built.
debian_versions() {
  declare -gA version
  local s b v
  for s in "${sources[@]}"; do
    b=${from_binary[$s]}
    v=$(dpkg-query -W -f='${source:Version}' "$b" 2>/dev/null || true)
    if [ -z "$v" ]; then
      say "$b is not installed (tools/deps.sh $deps_list installs it); its version is the one built"
      exit 1
    fi
    version[$s]=$v
  done
}

# debian_cache_open FOLDER COMPILER SCRIPT: keys the result by the versions, the compiler and
# the text of SCRIPT and of this file, under ${XDG_CACHE_HOME:-$HOME/.cache}/calvorin/FOLDER.
# When it is built already, prints its prefix and ends the script; else sets out, work and
# prefix, holding the cache's lock until the script ends.
debian_cache_open() {
  local folder=$1 compiler=$2 script=$3
  key_text=$(
    for s in "${sources[@]}"; do echo "$s=${version[$s]}"; done
    echo "$compiler"
    sha256sum "$script" | cut -d' ' -f1
    sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1
  )
  key=$(echo "$key_text" | sha256sum | cut -c1-16)
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/calvorin/$folder
  out=$cache/$key
  mkdir -p "$cache"

  # Two builds at once (two trees, two users of one cache) take turns; the second finds the
  # first's result.
  exec 9>"$cache/.lock"
  flock 9
  if [ -f "$out/done" ]; then
    echo "$out/prefix"
    exit 0
  fi

  say "building into $out (the versions: ${version[*]})"
  start=$(date +%s)
  # The prefix is built where it stays (the .pc files and CMake packages name it); a build cut
  # short leaves no "done" and is begun again.
  rm -rf "$out"
  work=$out/work
  prefix=$out/prefix
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$prefix"/{include,lib/pkgconfig,licenses} "$work/src"
}

# Fetches and unpacks each source package into $work/src/NAME, and leaves the working folder
# there; dsc_of holds each one's .dsc (in $work/src).
debian_fetch() {
  declare -gA dsc_of
  local apt_dir=$work/apt
  mkdir -p "$apt_dir"/lists/partial "$apt_dir"/cache/archives/partial
  # The same archive, suites and keys as the machine's own deb entries, as deb-src.
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
  local apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o Debug::NoLocking=1
    -o APT::Sandbox::User=root
    -qq
  )
  say "apt-get update (private lists)"
  apt-get "${apt_opts[@]}" update >&2

  cd "$work/src"
  local s want upstream candidates got v dsc
  for s in "${sources[@]}"; do
    want=${version[$s]}
    # The installed version first; when the archive no longer holds it (a point release
    # replaced a security build, say), the newest one of the same upstream version.
    upstream=${want#*:}
    upstream=${upstream%-*}
    candidates=$(
      apt-cache "${apt_opts[@]}" showsrc "$s" | sed -n 's/^Version: //p' | sort -u |
        while read -r v; do
          u=${v#*:}
          u=${u%-*}
          if [ "$u" = "$upstream" ] && [ "$v" != "$want" ]; then echo "$v"; fi
        done | sort -r -V
    )
    got=""
    for v in "$want" $candidates; do
      if apt-get "${apt_opts[@]}" source --download-only --only-source "$s=$v" >&2 2>/dev/null; then
        got=$v
        break
      fi
      say "$s $v is not in the archive"
    done
    if [ -z "$got" ]; then
      say "no source of $s $upstream in the archive"
      exit 1
    fi
    [ "$got" = "$want" ] || say "$s: building $got, the archive's source of upstream $upstream"
    dsc=$(ls "${s}_${got#*:}.dsc")
    dpkg-source --no-check -x "$dsc" "$work/src/$s" >/dev/null
    echo "$s $got" >>"$prefix/licenses/versions.txt"
    dsc_of[$s]=$dsc
  done
}

licence() { # licence NAME FILE...: the package's own licence files, shipped with the program
  local name=$1
  shift
  mkdir -p "$prefix/licenses/$name"
  cp "$@" "$prefix/licenses/$name/"
}

# Marks the cache's result built and prints its prefix.
debian_cache_close() {
  rm -rf "$work"
  echo "$key_text" >"$prefix/licenses/key.txt"
  touch "$out/done"
  say "built in $(($(date +%s) - start)) s"
  echo "$out/prefix"
}
