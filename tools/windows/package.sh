#!/usr/bin/env bash
# Puts the Windows programs into BUILD/dfkit-VERSION-win64.zip, which unpacks to the
# folder dfkit-VERSION-win64: the .exe files (stripped; they need only Windows' own
# DLLs), the Windows guide as README.txt, the project's README as REFERENCE.txt, the
# man pages as text, and LICENSE.txt: dfkit's licence and the notices of everything
# linked into the programs.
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
sed "s/@VERSION@/$version/g" "$root/tools/windows/WINDOWS.txt" >"$stage/README.tmp"
crlf "$stage/README.tmp" "$stage/README.txt"
rm "$stage/README.tmp"
crlf "$root/README.md" "$stage/REFERENCE.txt"

# dfkit's licence, then the notices of the libraries linked into the programs, with the
# Debian source packages they were built from (kept in deps/src by make windows).
deps=$build/deps/build
sources() { (cd "$build/deps/src" && ls "$1"_*.dsc | sed 's/\.dsc$//'); }
{
  echo "dfkit $version for Windows"
  echo
  echo "==== dfkit ===="
  echo
  cat "$root/LICENSE"
  echo
  echo "The programs are statically linked with the libraries below (libedit, which the"
  echo "Linux build uses for typed answers, is not part of them); their notices follow."
  echo "Sources: the Debian source packages $(sources libsdl2), $(sources libpng1.6),"
  echo "$(sources pixman) and $(sources cairo); zlib, nlohmann-json, the mingw-w64 runtime"
  echo "and the GCC runtime from Debian's packages of the same names (apt-get source)."
  for part in \
    "SDL2|$(ls "$deps"/libsdl2/*/LICENSE.txt)" \
    "libpng|$(ls "$deps"/libpng1.6/*/LICENSE)" \
    "zlib|/usr/share/doc/libz-mingw-w64-dev/copyright" \
    "cairo (used under the Mozilla Public License 1.1; the LGPL 2.1 follows as well)|$(ls "$deps"/cairo/*/COPYING) $(ls "$deps"/cairo/*/COPYING-MPL-1.1) $(ls "$deps"/cairo/*/COPYING-LGPL-2.1)" \
    "pixman|$(ls "$deps"/pixman/*/COPYING)" \
    "nlohmann-json (compiled into dfpng)|/usr/share/doc/nlohmann-json3-dev/copyright" \
    "mingw-w64 runtime and winpthreads|/usr/share/doc/mingw-w64-x86-64-dev/copyright" \
    "GCC runtime libraries (libgcc, libstdc++)|/usr/share/doc/gcc-mingw-w64-base/copyright"; do
    echo
    echo "==== ${part%%|*} ===="
    # shellcheck disable=SC2086  # one or more files, none with blanks in its name
    for file in ${part#*|}; do
      echo
      cat "$file"
    done
  done
} >"$stage/LICENSE.tmp"
crlf "$stage/LICENSE.tmp" "$stage/LICENSE.txt"
rm "$stage/LICENSE.tmp"

rm -f "$build/$name.zip"
(cd "$build/package" && zip -q -r -X "$build/$name.zip" "$name")
echo "package: $build/$name.zip ($(du -k "$build/$name.zip" | cut -f1) kB)"
