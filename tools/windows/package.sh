#!/usr/bin/env bash
# Puts the Windows programs into BUILD/dfkit-VERSION-win64.zip: the .exe files
# (stripped; they need only Windows' own DLLs), the README and the man pages as text,
# the licences of what is linked into them, and WINDOWS.txt.
# Usage: package.sh WINDOWS-BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
version=$(sed -n 's/^project(dfkit VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
programs=$(grep -v "^#" "$root/programs.txt")
name=dfkit-$version-win64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage/man"

# Text files get CR LF line ends, which every Windows editor shows as lines.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }

for p in $programs; do
  exe=$build/bin/$p.exe
  [ -e "$exe" ] || { echo "package: $exe is missing" >&2; exit 1; }
  x86_64-w64-mingw32-strip -o "$stage/$p.exe" "$exe"
  # Only system DLLs may be imported: the zip runs without anything installed.
  if x86_64-w64-mingw32-objdump -p "$stage/$p.exe" | sed -n 's/^\s*DLL Name: //p' |
    grep -viE '^(kernel32|msvcrt|user32|gdi32|advapi32|shell32|ole32|oleaut32|imm32|setupapi|version|winmm|msimg32|ws2_32)\.dll$'; then
    echo "package: $p.exe needs a DLL that Windows does not have" >&2
    exit 1
  fi
  groff -t -man -Tascii "$root/docs/man/$p.1" 2>/dev/null | col -bx >"$stage/man/$p.tmp"
  [ -s "$stage/man/$p.tmp" ] || { echo "package: the man page of $p did not format" >&2; exit 1; }
  crlf "$stage/man/$p.tmp" "$stage/man/$p.txt"
  rm "$stage/man/$p.tmp"
done
crlf "$root/README.md" "$stage/README.txt"
crlf "$root/tools/windows/WINDOWS.txt" "$stage/WINDOWS.txt"

# The licences of the libraries linked into the programs.
deps=$build/deps/build
{
  echo "dfkit $version for Windows"
  echo
  echo "The programs are statically linked with the libraries below; their licences follow."
  for part in \
    "SDL2|$(ls "$deps"/libsdl2/*/LICENSE.txt)" \
    "libpng|$(ls "$deps"/libpng1.6/*/LICENSE)" \
    "zlib|/usr/share/doc/libz-mingw-w64-dev/copyright" \
    "mingw-w64 runtime and winpthreads|/usr/share/doc/mingw-w64-x86-64-dev/copyright" \
    "GCC runtime libraries (libgcc, libstdc++)|/usr/share/doc/gcc-mingw-w64-base/copyright"; do
    echo
    echo "==== ${part%%|*} ===="
    echo
    cat "${part#*|}"
  done
} >"$stage/LICENSE.tmp"
crlf "$stage/LICENSE.tmp" "$stage/LICENSE.txt"
rm "$stage/LICENSE.tmp"

rm -f "$build/$name.zip"
(cd "$build/package" && zip -q -r -X "$build/$name.zip" "$name")
echo "package: $build/$name.zip ($(du -k "$build/$name.zip" | cut -f1) kB)"
