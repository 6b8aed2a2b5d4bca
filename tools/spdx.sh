#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line of every source file: C++ sources and headers begin with
# "// SPDX-License-Identifier: GPL-3.0-or-later"; shell scripts, CMake files and the Makefile
# carry "# SPDX-License-Identifier: GPL-3.0-or-later" first, or right after their "#!" line.
# Usage: spdx.sh check [SOURCE_DIR]   lists every source file without its line; fails if any
#        spdx.sh add [SOURCE_DIR]     gives the line to every source file that lacks it
# The files are git's tracked ones, or those found in SOURCE_DIR outside build folders when it
# is no git checkout.
set -euo pipefail

mode=${1:-}
source_dir=${2:-$(dirname "$0")/..}
tag="SPDX-License-Identifier: GPL-3.0-or-later"
cd "$source_dir"

sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- '*.cpp' '*.h' '*.sh' '*.cmake' '*CMakeLists.txt' Makefile .ci/run
  else
    find . \( -name 'build*' -o -name .git \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \
      -o -name '*.sh' -o -name '*.cmake' -o -name CMakeLists.txt -o -path ./Makefile \
      -o -path ./.ci/run \) -print | sed 's|^\./||' | sort
  fi
}

# The line where the tag belongs in file: 1, or 2 after a "#!" line.
tag_line() {
  if head -n1 -- "$1" | grep -q '^#!'; then echo 2; else echo 1; fi
}

comment_of() {
  case $1 in
    *.cpp | *.h) echo "// $tag" ;;
    *) echo "# $tag" ;;
  esac
}

# Whether file carries its line in its place.
tagged() { [ "$(sed -n "$(tag_line "$1")p" -- "$1")" = "$(comment_of "$1")" ]; }

case $mode in
  check)
    missing=0
    while IFS= read -r file; do
      if ! tagged "$file"; then
        echo "$file: no \"$(comment_of "$file")\" on line $(tag_line "$file")"
        missing=$((missing + 1))
      fi
    done < <(sources)
    [ "$missing" -eq 0 ] || { echo "$missing source files lack their licence line"; exit 1; }
    echo "every source file carries its licence line"
    ;;
  add)
    while IFS= read -r file; do
      tagged "$file" && continue
      if [ "$(tag_line "$file")" = 2 ]; then
        sed -i "1a $(comment_of "$file")" -- "$file"
      else
        sed -i "1i $(comment_of "$file")" -- "$file"
      fi
    done < <(sources)
    ;;
  *)
    echo "usage: $0 check|add [SOURCE_DIR]" >&2
    exit 2
    ;;
esac
