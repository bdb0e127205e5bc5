#!/usr/bin/env bash
# Builds the Windows x64 versions of SDL2, freetype, SDL2_ttf and SDL2_image as static MinGW-w64
# libraries in one install prefix, in a cache outside the checkout, from the same Debian source
# packages as the browser build (scripts/build-wasm-deps.sh).
#
# The last line of stdout is always the install prefix, so callers can do
#   PREFIX=$(scripts/build-windows-deps.sh | tail -n1)
# Once a build has fully succeeded the script only prints that prefix.
#
# Using the prefix P: configure with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# -DTRIVANE_WINDOWS_PREFIX=P (cmake/Dependencies.cmake then links one static program:
# -static -lmingw32 -lSDL2main -lSDL2_image -lSDL2_ttf -lfreetype -lSDL2 and the Windows
# system libraries SDL2 needs).
#
# Environment:
#   TRIVANE_DEPS_CACHE  cache root (default /var/cache/trivane)
#   JOBS                parallel compile jobs (default: number of cores)
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=lib/versions.sh
source "$(dirname "$0")/lib/versions.sh"

# Bump the trailing build revision whenever the flags below change, so old caches are not reused.
BUILD_REV=1
CACHE_ROOT=${TRIVANE_DEPS_CACHE:-/var/cache/trivane}
PREFIX="$CACHE_ROOT/mingw64-sdl2-$SDL2_VERSION-ttf-$TTF_VERSION-ft-$FREETYPE_VERSION-img-$IMAGE_VERSION-r$BUILD_REV"
STAMP="$PREFIX/.complete"
JOBS=${JOBS:-$(nproc)}
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
TOOLCHAIN="$SOURCE_DIR/cmake/mingw-w64-x86_64.cmake"
TRIPLE=x86_64-w64-mingw32
DEPS_TARGET=windows
# dpkg-dev makes `apt-get source` work.
NEEDED_PKGS=(mingw-w64 g++-mingw-w64-x86-64-posix cmake make dpkg-dev tar xz-utils gzip)
# Keeps SDL2_image on the bundled stb_image rather than Windows Imaging Component.
SDL2_IMAGE_EXTRA=(-DSDL2IMAGE_BACKEND_WIC=OFF)

# shellcheck source-path=SCRIPTDIR source=lib/debian-sources.sh
source "$(dirname "$0")/lib/debian-sources.sh"

exit_if_complete
prepare_tools

# ---------------------------------------------------------------------------------------
# Build
# ---------------------------------------------------------------------------------------

lock_cache
make_work_dir

# Configures, builds and installs one CMake project into $PREFIX with the MinGW-w64 toolchain
# file, which searches only the MinGW sysroot and the prefix for libraries and headers.
cmake_build() {
  local name=$1; shift
  local src="$WORK/src/$name" b="$WORK/build/$name"
  run_logged "$name" cmake -S "$src" -B "$b" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DTRIVANE_WINDOWS_PREFIX="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF \
    "$@"
  run_logged "$name" make -C "$b" -j"$JOBS"
  run_logged "$name" make -C "$b" install
}

build_sdl2() {
  cmake_build sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  install -D -m 0644 "$WORK/src/sdl2/LICENSE.txt" "$PREFIX/share/licenses/SDL2/LICENSE.txt"
}

# Links one static GUI program against all four, as the game does, so a prefix that cannot
# link is never stamped complete.
check_link() {
  local t="$WORK/linkcheck"
  write_link_check_source "$t"
  run_logged linkcheck "$TRIPLE-gcc-posix" -O2 -I"$PREFIX/include/SDL2" "$t/check.c" \
    -static -mwindows -L"$PREFIX/lib" -lmingw32 -lSDL2main -lSDL2_image -lSDL2_ttf -lfreetype -lSDL2 \
    -ldinput8 -ldxguid -ldxerr8 -luser32 -lgdi32 -lwinmm -limm32 -lole32 -loleaut32 -lshell32 \
    -lsetupapi -lversion -luuid -o "$t/check.exe"
}

build_prefix "$TRIPLE-gcc-posix"
