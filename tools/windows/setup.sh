#!/usr/bin/env bash
# Installs what the Windows cross-build and its Wine tests need, beside tools/setup.sh's
# packages: the mingw-w64 compilers (POSIX threads), zlib for them, Wine, the build tools
# of the libraries built from source, and the source packages of those libraries, fetched
# once into build-windows/deps/src (a deb-src entry for the same Debian archive is added
# when none exists). Like tools/setup.sh, it installs only as root and only what is missing.
set -u
cd "$(dirname "$0")/../.."
packages=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev
  wine wine64
  meson ninja-build autoconf automake libtool make cmake pkg-config dpkg-dev zip unzip
  groff-base bsdextrautils
  googletest nlohmann-json3-dev xvfb xauth tmux
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
root=0
[ "$(id -u)" -eq 0 ] && root=1

# Source packages need a deb-src entry: the same archive and suites as the deb entry.
src_list=/etc/apt/sources.list.d/dfkit-deb-src.sources
added_src=0
if [ $root -eq 1 ] && ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      # Types is "deb" (a stanza that also had deb-src was found above): the copy gets deb-src.
      sed 's/^Types:.*/Types: deb-src/' "$f"
      echo
    done
    if [ -e /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list
    fi
  } >"$src_list.tmp"
  if [ -s "$src_list.tmp" ] && ! grep -q '^deb-src ' "$src_list.tmp"; then
    mv "$src_list.tmp" "$src_list"
  elif [ -s "$src_list.tmp" ]; then
    mv "$src_list.tmp" /etc/apt/sources.list.d/dfkit-deb-src.list
  else
    rm -f "$src_list.tmp"
  fi
  added_src=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $added_src -eq 1 ]; then
  if [ $root -eq 1 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null
    if [ ${#missing[@]} -gt 0 ]; then
      echo "windows setup: installing ${missing[*]}"
      apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
        echo "windows setup: apt-get install failed" >&2
        exit 1
      }
    fi
  else
    echo "windows setup: missing packages (run as root to install): ${missing[*]}" >&2
  fi
fi

# The libraries' sources, once. pixman's Debian diff may be missing from the mirror
# after its .dsc and upstream tarball have arrived; the diff holds packaging only, so
# the upstream tarball is what the build uses.
src=build-windows/deps/src
mkdir -p "$src"
for pkg in libsdl2 libpng1.6 pixman cairo; do
  if ! ls "$src"/"${pkg}"_*.orig.tar.* >/dev/null 2>&1; then
    (cd "$src" && apt-get source --download-only -qq "$pkg" >/dev/null 2>&1) || true
    if ! ls "$src"/"${pkg}"_*.orig.tar.* >/dev/null 2>&1; then
      echo "windows setup: could not fetch the source of $pkg" >&2
      exit 1
    fi
  fi
done
