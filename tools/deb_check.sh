#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) in BUILD-DIR and checks it without touching
# the system: its runtime dependencies, and an install with dpkg into a temporary root
# that must hold every program and its man page, runnable from there, and the copyright
# file with the licence.
# Usage: tools/deb_check.sh [BUILD-DIR]
set -euo pipefail
build=${1:-build}
tree=$(cd "$(dirname "$0")/.." && pwd)
mapfile -t programs < <(grep -v "^#" "$tree/programs.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/pkg" > "$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(ls "$work"/pkg/dfkit_*.deb)
echo "deb_check: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "deb_check: Depends: $depends"
for lib in libsdl2 libpng libedit libcairo2; do
  grep -q "$lib" <<< "$depends" || { echo "deb_check: no dependency on $lib" >&2; exit 1; }
done

# A private dpkg database; the dependencies live on the host, not in the temporary root.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --log=/dev/null --force-not-root --force-depends -i "$deb" > "$work/dpkg.log" 2>&1 || {
  cat "$work/dpkg.log" >&2
  exit 1
}
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' dfkit)
[ "$status" = "install ok installed" ] || { echo "deb_check: dfkit is '$status'" >&2; exit 1; }
for p in "${programs[@]}"; do
  [ -x "$root/usr/bin/$p" ] || { echo "deb_check: usr/bin/$p missing" >&2; exit 1; }
  [ -s "$root/usr/share/man/man1/$p.1" ] || { echo "deb_check: man page $p.1 missing" >&2; exit 1; }
  version=$("$root/usr/bin/$p" --version)
  [ "$version" = "$p (dfkit) $(dpkg-deb -f "$deb" Version)" ] || {
    echo "deb_check: $p --version says '$version'" >&2
    exit 1
  }
  "$root/usr/bin/$p" --help > /dev/null
  grep -q "MIT licence" "$root/usr/share/man/man1/$p.1" || {
    echo "deb_check: man page $p.1 names no licence" >&2
    exit 1
  }
  if command -v man > /dev/null; then
    MANWIDTH=80 man -l "$root/usr/share/man/man1/$p.1" 2> /dev/null | grep -q "^NAME" || {
      echo "deb_check: man page $p.1 does not format" >&2
      exit 1
    }
  fi
done
grep -q '^License: Expat' "$root/usr/share/doc/dfkit/copyright" || {
  echo "deb_check: usr/share/doc/dfkit/copyright names no licence" >&2
  exit 1
}
dpkg --root="$root" --log=/dev/null --force-not-root -r dfkit > /dev/null
[ ! -e "$root/usr/bin/waxdump" ] || { echo "deb_check: removal left usr/bin/waxdump" >&2; exit 1; }
echo "deb_check: installed into a temporary root, ${#programs[@]} programs and man pages run, removed again"
