#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the demo and the benchmarks need.
# As root, missing packages are installed (one apt-get update first); otherwise the
# missing ones are listed and the script goes on, so that a developer's machine that
# already has them is not touched.
set -u
packages=(
  cmake make g++ pkg-config dpkg-dev file
  libsdl2-dev libpng-dev libedit-dev libcairo2-dev nlohmann-json3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xfonts-base x11-apps x11-utils imagemagick
  freedoom
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
    echo "setup: apt-get install failed" >&2
    exit 1
  }
else
  echo "setup: missing packages (run as root to install): ${missing[*]}" >&2
fi
