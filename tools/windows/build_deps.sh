#!/usr/bin/env bash
# Builds the libraries the Windows programs link, from the Debian source packages that
# tools/windows/setup.sh fetched: libpng (with the mingw zlib), SDL2, pixman and cairo
# (win32 surfaces and fonts, PNG functions), all static, into build-windows/deps/prefix.
# Each library is built once: a stamp file names what was built, and a library whose
# stamp is present is skipped. Parallelism stays limited (DEPS_JOBS, default 4): the
# machine is shared.
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
deps=$top/build-windows/deps
src=$deps/src
work=$deps/build
prefix=$deps/prefix
jobs=${DEPS_JOBS:-4}
host=x86_64-w64-mingw32
toolchain=$top/cmake/mingw-w64-x86_64.cmake
# The recipe: this script and the toolchain file. Libraries built by another recipe
# are thrown away, so that a change to either builds all of them anew.
recipe=$(cat "$top/tools/windows/build_deps.sh" "$toolchain" | sha1sum | cut -c1-12)
if [ -d "$prefix" ] && ! ls "$prefix"/.built-*-"$recipe" >/dev/null 2>&1; then
  rm -rf "$prefix"
fi
mkdir -p "$work" "$prefix/lib/pkgconfig"

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=
export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-gcc-ar-posix RANLIB=$host-gcc-ranlib-posix
export CFLAGS="-O2" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"

# zlib comes from libz-mingw-w64-dev; a .pc file lets the libraries find it by name.
if [ ! -e "$prefix/lib/pkgconfig/zlib.pc" ]; then
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=/usr/$host
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: $(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' /usr/$host/include/zlib.h)
Libs: -lz
Cflags:
PC
fi

# unpack NAME: the upstream tarball of source package NAME, unpacked afresh under $work;
# prints the directory.
unpack() {
  local tarball
  tarball=$(ls "$src/$1"_*.orig.tar.* | head -n 1)
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  tar -xf "$tarball" -C "$work/$1"
  echo "$work/$1/$(ls "$work/$1" | head -n 1)"
}

# source NAME: what a build of NAME is made from: its upstream tarball, or for
# googletest and nlohmann-json the version of Debian's package, which installs the
# sources (the headers) themselves.
source_of() {
  if [ "$1" = googletest ] || [ "$1" = nlohmann-json3-dev ]; then
    echo "$1-$(dpkg-query -W -f='${Version}' "$1")"
  else
    basename "$(ls "$src/$1"_*.orig.tar.* | head -n 1)"
  fi
}
# built NAME: true when NAME's stamp is present (a finished build of that source by
# this recipe).
built() { [ -e "$prefix/.built-$(source_of "$1")-$recipe" ]; }
stamp() { touch "$prefix/.built-$(source_of "$1")-$recipe"; }

# timed NAME COMMAND...: runs a library's build with its output in a log, which is
# shown when the build fails.
timed() {
  local name=$1 start
  shift
  start=$SECONDS
  if ! "$@" >"$work/$name.log" 2>&1; then
    tail -n 40 "$work/$name.log" >&2
    echo "build_deps: $name failed (log: $work/$name.log)" >&2
    exit 1
  fi
  echo "build_deps: $name built in $((SECONDS - start)) s"
}

build_libpng() {
  local dir
  dir=$(unpack libpng1.6)
  cd "$dir"
  ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static
  make -j"$jobs" libpng16.la
  make install-libLTLIBRARIES install-pkgincludeHEADERS install-nodist_pkgincludeHEADERS \
    install-pkgconfigDATA install-header-links install-library-links install-libpng-pc
}

build_sdl2() {
  local dir
  dir=$(unpack libsdl2)
  cmake -S "$dir" -B "$dir/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DDFKIT_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  cmake --build "$dir/build" -j"$jobs"
  cmake --install "$dir/build"
  # The programs are console programs with their own main: no SDL_main, no GUI subsystem.
  sed -i -e 's/-lSDL2main//g' -e 's/-mwindows//g' -e 's/-Dmain=SDL_main//g' \
    "$prefix/lib/pkgconfig/sdl2.pc"
}

build_pixman() {
  local dir
  dir=$(unpack pixman)
  cat >"$dir/cross.txt" <<CROSS
[binaries]
c = '$CC'
ar = '$AR'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
CROSS
  meson setup "$dir/build" "$dir" --cross-file "$dir/cross.txt" --prefix="$prefix" --libdir=lib \
    --buildtype=release -Ddefault_library=static -Dgtk=disabled -Dlibpng=disabled \
    -Dopenmp=disabled -Dtests=disabled
  ninja -C "$dir/build" -j"$jobs"
  ninja -C "$dir/build" install
}

build_cairo() {
  local dir
  dir=$(unpack cairo)
  cd "$dir"
  ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
    --enable-win32 --enable-win32-font --enable-png \
    --disable-xlib --disable-xcb --disable-ft --disable-fc --disable-gobject \
    --disable-interpreter --disable-trace --disable-script --disable-ps --disable-pdf \
    --disable-svg --disable-gtk-doc
  make -j"$jobs" -C src
  make -C src install
  # A program linking the static library must not expect DLL imports, and needs the
  # system libraries of the win32 surfaces and of its fortified string calls (libssp),
  # which the .pc file leaves out.
  sed -i -e 's/^Cflags: \(.*\)$/Cflags: \1 -DCAIRO_WIN32_STATIC_BUILD/' \
    -e 's/^Libs.private:.*$/Libs.private: -lgdi32 -lmsimg32 -lssp/' "$prefix/lib/pkgconfig/cairo.pc"
}

build_googletest() {
  cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DDFKIT_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
  cmake --build "$work/googletest" -j"$jobs"
  cmake --install "$work/googletest"
}

# nlohmann-json is headers only: the Debian package's headers and CMake files, copied
# under the prefix, so that the cross-build finds them there and not beside the build
# machine's own headers.
build_nlohmann() {
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

for lib in nlohmann-json3-dev:build_nlohmann googletest:build_googletest libpng1.6:build_libpng libsdl2:build_sdl2 pixman:build_pixman cairo:build_cairo; do
  name=${lib%%:*}
  if built "$name"; then
    continue
  fi
  (timed "$name" "${lib#*:}")
  stamp "$name"
done
