# shellcheck shell=bash
# Shared steps of the scripts that build SDL2, freetype, SDL2_ttf and SDL2_image from Debian's
# source packages into a cached install prefix (scripts/build-wasm-deps.sh and
# scripts/build-windows-deps.sh). Sourcing it only defines functions.
#
# The caller sets, before calling them:
#   DEPS_TARGET      short target name ("wasm", "windows"): names the log prefix, the lock and
#                    the work dir
#   NEEDED_PKGS      Debian packages the build needs (array)
#   CACHE_ROOT, PREFIX, STAMP, JOBS
#   SDL2_VERSION, TTF_VERSION, FREETYPE_VERSION, IMAGE_VERSION (by sourcing lib/versions.sh)
#   SDL2_IMAGE_EXTRA optional extra SDL2_image options (array)
#   FREETYPE_OPTIONS_OFF optional ftoption.h options to switch off (space-separated names)
# and defines cmake_build NAME ARGS..., build_sdl2 and check_link, which build_prefix calls.
# The build flags here are part of both targets' cache keys: after changing one, bump BUILD_REV
# in both scripts so old caches are not reused.
# WORK and LOGS are set by make_work_dir.

log() { echo "build-$DEPS_TARGET-deps: $*" >&2; }

# Prints the prefix and ends the script when a previous build fully succeeded.
exit_if_complete() {
  if [[ -f "$STAMP" ]]; then
    echo "$PREFIX"
    exit 0
  fi
}

# ---------------------------------------------------------------------------------------
# Tools and Debian source packages
# ---------------------------------------------------------------------------------------

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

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
      as_root sed -i -E '/^Types:/{/deb-src/!s/$/ deb-src/}' "$f"
      echo changed
    fi
  done
}

have_sources() { apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; }

prepare_tools() {
  local changed missing
  # Wait for another apt/dpkg run to finish instead of failing on its lock.
  local apt_opts=(-o DPkg::Lock::Timeout=900)
  changed=$(enable_deb_src)
  # Also update when deb-src was already enabled but the source lists were never fetched.
  if [[ -n "$changed" ]] || ! have_sources; then
    log "apt-get update (source lists)"
    as_root apt-get "${apt_opts[@]}" update -qq >&2
  fi
  missing=$(missing_pkgs)
  if [[ -n "$missing" ]]; then
    log "installing: $missing"
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends $missing >&2
  fi
}

# ---------------------------------------------------------------------------------------
# Build
# ---------------------------------------------------------------------------------------

# Only one build at a time per cache; a second caller waits and then finds the stamp.
lock_cache() {
  mkdir -p "$CACHE_ROOT"
  exec 9>"$CACHE_ROOT/.build-$DEPS_TARGET-deps.lock"
  flock 9
  exit_if_complete
}

make_work_dir() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/trivane-$DEPS_TARGET-deps.XXXXXX")
  LOGS="$WORK/logs"
  mkdir -p "$LOGS"
  trap cleanup EXIT
}

# Keep the work dir (sources and logs) when something failed, so it can be inspected.
cleanup() {
  local rc=$?
  if [[ $rc -eq 0 ]]; then rm -rf "$WORK"; else log "failed; logs are in $LOGS"; fi
}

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
    log "update the versions in scripts/lib/versions.sh"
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

fetch_all() {
  fetch_source libsdl2 "$SDL2_VERSION" sdl2
  fetch_source freetype "$FREETYPE_VERSION" freetype
  fetch_source libsdl2-ttf "$TTF_VERSION" sdl2-ttf
  fetch_source libsdl2-image "$IMAGE_VERSION" sdl2-image
}

# FREETYPE_MODULES, when set, names the only font drivers and renderers that FreeType
# registers (ftmodule.h entries such as cff_driver_class); the linker then leaves the others out.
# FREETYPE_OPTIONS_OFF, when set, names ftoption.h options that are commented out.
build_freetype() {
  if [[ -n "${FREETYPE_MODULES:-}" ]]; then
    local module
    : >"$WORK/src/freetype/include/freetype/config/ftmodule.h"
    for module in $FREETYPE_MODULES; do
      echo "FT_USE_MODULE( $module )" >>"$WORK/src/freetype/include/freetype/config/ftmodule.h"
    done
  fi
  if [[ -n "${FREETYPE_OPTIONS_OFF:-}" ]]; then
    local option options="$WORK/src/freetype/include/freetype/config/ftoption.h"
    for option in $FREETYPE_OPTIONS_OFF; do
      if ! grep -Eq "^#define ${option}\b" "$options"; then
        log "freetype's ftoption.h no longer defines $option"
        return 1
      fi
      sed -i -E "s|^#define ${option}\b|/* #undef ${option} */|" "$options"
    done
  fi
  cmake_build freetype \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # The FreeType License asks for a credit in the documentation of programs that use it.
  install -D -m 0644 -t "$PREFIX/share/licenses/freetype" \
    "$WORK/src/freetype/LICENSE.TXT" "$WORK/src/freetype/docs/FTL.TXT"
}

# The SDL2_ttf and SDL2_image builds are pointed at the prefix's SDL2 and freetype explicitly so
# nothing from the host or from the compiler's sysroot can be found instead.
build_sdl2_ttf() {
  local sdl2=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2")
  local freetype=(
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
    -DFREETYPE_INCLUDE_DIR_ft2build="$PREFIX/include/freetype2"
    -DFREETYPE_INCLUDE_DIR_freetype2="$PREFIX/include/freetype2"
  )
  cmake_build sdl2-ttf "${sdl2[@]}" "${freetype[@]}" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

# stb_image (bundled) decodes PNG and JPEG without libpng, libjpeg or zlib. The optional
# array SDL2_IMAGE_EXTRA holds the target's own options.
build_sdl2_image() {
  local fmt sdl2=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2") off=()
  for fmt in AVIF BMP GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$fmt=OFF")
  done
  # Its installed package config asks for libjpeg and libpng even when stb_image replaces
  # them, which breaks find_package(SDL2_image) for consumers; skip those with stb.
  sed -i -E 's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/& AND NOT SDL2IMAGE_BACKEND_STB/' \
    "$WORK/src/sdl2-image/SDL2_imageConfig.cmake.in"
  cmake_build sdl2-image "${sdl2[@]}" "${off[@]}" \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF ${SDL2_IMAGE_EXTRA[@]+"${SDL2_IMAGE_EXTRA[@]}"}
}

# Writes DIR/check.c, a program that uses all four libraries, for check_link to build.
write_link_check_source() {
  mkdir -p "$1"
  cat >"$1/check.c" <<'C'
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
}

timed() {
  local name=$1 start=$SECONDS; shift
  log "$name ..."
  "$@"
  log "$name done in $((SECONDS - start)) s"
}

# Builds all four into $PREFIX, stamps it complete and prints it. COMPILER... is the command
# whose `--version` first line the stamp records.
build_prefix() {
  local ver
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
    ver=$("$@" --version)
    echo "${ver%%$'\n'*}"
    date -u +%Y-%m-%dT%H:%M:%SZ
  } >"$STAMP.tmp"
  mv "$STAMP.tmp" "$STAMP"
  echo "$PREFIX"
}
