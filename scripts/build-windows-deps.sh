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

SDL2_VERSION=2.26.5
TTF_VERSION=2.20.1
FREETYPE_VERSION=2.12.1
IMAGE_VERSION=2.6.3

# Bump the trailing build revision whenever the flags below change, so old caches are not reused.
BUILD_REV=1
CACHE_ROOT=${TRIVANE_DEPS_CACHE:-/var/cache/trivane}
PREFIX="$CACHE_ROOT/mingw64-sdl2-$SDL2_VERSION-ttf-$TTF_VERSION-ft-$FREETYPE_VERSION-img-$IMAGE_VERSION-r$BUILD_REV"
STAMP="$PREFIX/.complete"
JOBS=${JOBS:-$(nproc)}
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
TOOLCHAIN="$SOURCE_DIR/cmake/mingw-w64-x86_64.cmake"
TRIPLE=x86_64-w64-mingw32

log() { echo "build-windows-deps: $*" >&2; }

if [[ -f "$STAMP" ]]; then
  echo "$PREFIX"
  exit 0
fi

# ---------------------------------------------------------------------------------------
# Tools and Debian source packages
# ---------------------------------------------------------------------------------------

if [[ $(id -u) -eq 0 ]]; then SUDO=(); else SUDO=(sudo); fi
# Wait for another apt/dpkg run to finish instead of failing on its lock.
APT_OPTS=(-o DPkg::Lock::Timeout=900)

# dpkg-dev makes `apt-get source` work.
NEEDED_PKGS=(mingw-w64 g++-mingw-w64-x86-64-posix cmake make dpkg-dev tar xz-utils gzip)

missing_pkgs() {
  local p
  for p in "${NEEDED_PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# Adds deb-src to every Debian stanza of the deb822 source files that lacks it. Prints
# "changed" when it edited anything so the caller knows an `apt-get update` is due.
enable_deb_src() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    grep -qiE '^URIs:.*debian' "$f" || continue
    if grep -qE '^Types:' "$f" && grep -E '^Types:' "$f" | grep -qvw 'deb-src'; then
      "${SUDO[@]}" sed -i -E '/^Types:/{/deb-src/!s/$/ deb-src/}' "$f"
      echo changed
    fi
  done
}

have_sources() { apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; }

prepare_tools() {
  local changed missing
  changed=$(enable_deb_src)
  # Also update when deb-src was already enabled but the source lists were never fetched.
  if [[ -n "$changed" ]] || ! have_sources; then
    log "apt-get update (source lists)"
    "${SUDO[@]}" apt-get "${APT_OPTS[@]}" update -qq >&2
  fi
  missing=$(missing_pkgs)
  if [[ -n "$missing" ]]; then
    log "installing: $missing"
    # shellcheck disable=SC2086
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${APT_OPTS[@]}" install -y -qq --no-install-recommends $missing >&2
  fi
}

prepare_tools

# ---------------------------------------------------------------------------------------
# Build
# ---------------------------------------------------------------------------------------

# Only one build at a time per cache; a second caller waits and then finds the stamp.
mkdir -p "$CACHE_ROOT"
exec 9>"$CACHE_ROOT/.build-windows-deps.lock"
flock 9
if [[ -f "$STAMP" ]]; then
  echo "$PREFIX"
  exit 0
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/trivane-windows-deps.XXXXXX")
LOGS="$WORK/logs"
mkdir -p "$LOGS"
# Keep the work dir (sources and logs) when something failed, so it can be inspected.
cleanup() {
  local rc=$?
  if [[ $rc -eq 0 ]]; then rm -rf "$WORK"; else log "failed; logs are in $LOGS"; fi
}
trap cleanup EXIT

# Runs a command with its output in $LOGS/NAME.log, showing the log's tail if it fails.
run_logged() {
  local name=$1; shift
  if ! "$@" >>"$LOGS/$name.log" 2>&1; then
    log "step '$name' failed:"
    tail -n 40 "$LOGS/$name.log" >&2
    return 1
  fi
}

# Fetches a Debian source package and unpacks it (with Debian's patches, which carry the
# security fixes) into $WORK/src/NAME. Checks that Debian still ships the expected upstream
# version, because the cache key promises it.
fetch_source() {
  local pkg=$1 version=$2 name=$3 f dsc="" orig=""
  mkdir -p "$WORK/debsrc" "$WORK/src"
  (cd "$WORK/debsrc" && run_logged "fetch-$name" apt-get source --download-only "$pkg")
  for f in "$WORK/debsrc/${pkg}_${version}"[+~-]*.dsc; do [[ -f "$f" ]] && dsc=$f; done
  if [[ -z "$dsc" ]]; then
    log "Debian's $pkg is not version $version any more:" "$WORK"/debsrc/"${pkg}"_*.dsc
    log "update the versions at the top of this script"
    return 1
  fi
  if ! run_logged "unpack-$name" dpkg-source --no-check -x "$dsc" "$WORK/src/$name"; then
    # Fall back to the pristine upstream tarball if the Debian patches do not apply.
    log "dpkg-source failed for $pkg; using the .orig tarball"
    rm -rf "$WORK/src/$name"
    mkdir -p "$WORK/src/$name"
    for f in "$WORK/debsrc/${pkg}_${version}"*.orig.tar.*; do [[ "$f" == *.asc ]] || orig=$f; done
    tar -xf "$orig" -C "$WORK/src/$name" --strip-components=1
  fi
}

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

build_freetype() {
  cmake_build freetype \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # The FreeType License asks for a credit in the documentation of programs that use it.
  install -D -m 0644 -t "$PREFIX/share/licenses/freetype" \
    "$WORK/src/freetype/LICENSE.TXT" "$WORK/src/freetype/docs/FTL.TXT"
}

# Point the libraries at the prefix's SDL2 and freetype explicitly so nothing else can be
# found instead.
SDL2_DEP=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2")
FREETYPE_DEP=(
  -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
  -DFREETYPE_INCLUDE_DIR_ft2build="$PREFIX/include/freetype2"
  -DFREETYPE_INCLUDE_DIR_freetype2="$PREFIX/include/freetype2"
)

build_sdl2_ttf() {
  cmake_build sdl2-ttf "${SDL2_DEP[@]}" "${FREETYPE_DEP[@]}" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

# stb_image (bundled) decodes PNG and JPEG without libpng, libjpeg or zlib.
build_sdl2_image() {
  local fmt off=()
  for fmt in AVIF BMP GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$fmt=OFF")
  done
  # Its installed package config asks for libjpeg and libpng even when stb_image replaces
  # them, which breaks find_package(SDL2_image) for consumers; skip those with stb.
  sed -i -E 's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/& AND NOT SDL2IMAGE_BACKEND_STB/' \
    "$WORK/src/sdl2-image/SDL2_imageConfig.cmake.in"
  cmake_build sdl2-image "${SDL2_DEP[@]}" "${off[@]}" \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
}

# Links one static GUI program against all four, as the game does, so a prefix that cannot
# link is never stamped complete.
check_link() {
  local t="$WORK/linkcheck"
  mkdir -p "$t"
  cat >"$t/check.c" <<'C'
#include <SDL.h>
#include <SDL_ttf.h>
#include <SDL_image.h>
int main(int argc, char **argv) {
  (void)argc; (void)argv;
  SDL_Init(SDL_INIT_VIDEO);
  TTF_Init();
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  SDL_Window *w = SDL_CreateWindow("check", 0, 0, 16, 16, 0);
  SDL_Surface *s = SDL_GetWindowSurface(w);
  TTF_Font *f = TTF_OpenFontRW(SDL_RWFromConstMem("", 0), 1, 12);
  SDL_Surface *i = IMG_Load_RW(SDL_RWFromConstMem("", 0), 1);
  SDL_BlitSurface(i, NULL, s, NULL);
  TTF_CloseFont(f);
  return 0;
}
C
  run_logged linkcheck "$TRIPLE-gcc-posix" -O2 -I"$PREFIX/include/SDL2" "$t/check.c" \
    -static -mwindows -L"$PREFIX/lib" -lmingw32 -lSDL2main -lSDL2_image -lSDL2_ttf -lfreetype -lSDL2 \
    -ldinput8 -ldxguid -ldxerr8 -luser32 -lgdi32 -lwinmm -limm32 -lole32 -loleaut32 -lshell32 \
    -lsetupapi -lversion -luuid -o "$t/check.exe"
}

fetch_all() {
  fetch_source libsdl2 "$SDL2_VERSION" sdl2
  fetch_source freetype "$FREETYPE_VERSION" freetype
  fetch_source libsdl2-ttf "$TTF_VERSION" sdl2-ttf
  fetch_source libsdl2-image "$IMAGE_VERSION" sdl2-image
}

timed() {
  local name=$1 start=$SECONDS; shift
  log "$name ..."
  "$@"
  log "$name done in $((SECONDS - start)) s"
}

# A half-built prefix from an interrupted run is never reused.
rm -rf "$PREFIX"
mkdir -p "$PREFIX"
log "building into $PREFIX (work dir $WORK, $JOBS jobs)"
timed "fetch sources" fetch_all
timed "SDL2 $SDL2_VERSION" build_sdl2
timed "freetype $FREETYPE_VERSION" build_freetype
timed "SDL2_ttf $TTF_VERSION" build_sdl2_ttf
timed "SDL2_image $IMAGE_VERSION" build_sdl2_image
timed "link check" check_link

# Written to a temporary name and renamed, so a stamp can only exist after a full success.
{
  echo "SDL2 $SDL2_VERSION, freetype $FREETYPE_VERSION, SDL2_ttf $TTF_VERSION, SDL2_image $IMAGE_VERSION"
  ver=$("$TRIPLE-gcc-posix" --version)
  echo "${ver%%$'\n'*}"
  date -u +%Y-%m-%dT%H:%M:%SZ
} >"$STAMP.tmp"
mv "$STAMP.tmp" "$STAMP"
echo "$PREFIX"
