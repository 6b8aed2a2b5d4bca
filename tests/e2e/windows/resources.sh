#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# calvorin.exe as Windows reads it: it imports Windows' own DLLs only (every library linked
# in), it is a window program, and it carries the manifest (per-monitor DPI awareness v2, the
# common controls 6, the UTF-8 code page), the version resource of the project's version, and
# the icon of every size the generator makes.
# Usage: resources.sh CALVORIN_EXE ICO VERSION ASSETS_DIR
set -euo pipefail
exe=$1 ico=$2 version=$3 assets=$4
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
dlls=$(echo "$headers" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
for dll in $dlls; do
  case $dll in
    kernel32.dll | msvcrt.dll | advapi32.dll | gdi32.dll | imm32.dll | ole32.dll | oleaut32.dll | \
      setupapi.dll | shell32.dll | user32.dll | version.dll | winmm.dll) ;;
    *) fail "calvorin.exe needs $dll, which Windows does not have" ;;
  esac
done
grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a window program"
for text in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
  '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>'; do
  grep -aqF "$text" "$exe" || fail "the manifest lacks $text"
done
wide=$(strings -el "$exe")
grep -qx "$version" <<<"$wide" || fail "no version $version in the version resource"
grep -qx ProductVersion <<<"$wide" || fail "no version resource"
expected=$(for f in "$assets"/icon*.png; do identify -format '%wx%h\n' "$f"; done | sort -n | tr '\n' ' ')
got=$(identify -format '%wx%h\n' "$ico" | sort -n | tr '\n' ' ')
[ "$got" = "$expected" ] || fail "the icon holds $got, the generator makes $expected"
echo "resources: ok (imports: $dlls; icon: $got)"
