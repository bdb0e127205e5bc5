#!/usr/bin/env bash
# Builds the browser (Emscripten) versions of SDL2, freetype, SDL2_ttf and SDL2_image as
# static wasm libraries in one install prefix, in a cache outside the checkout.
#
# Emscripten's own "-sUSE_SDL=2" ports download their sources at build time, which this
# project's machines cannot do, so the libraries are built from Debian's source packages.
#
# The last line of stdout is always the install prefix, so callers can do
#   PREFIX=$(scripts/build-wasm-deps.sh | tail -n1)
# Once a build has fully succeeded the script only prints that prefix.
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
PREFIX="$CACHE_ROOT/wasm-sdl2-$SDL2_VERSION-ttf-$TTF_VERSION-ft-$FREETYPE_VERSION-img-$IMAGE_VERSION-r$BUILD_REV"
STAMP="$PREFIX/.complete"
JOBS=${JOBS:-$(nproc)}

log() { echo "build-wasm-deps: $*" >&2; }

if [[ -f "$STAMP" ]]; then
  echo "$PREFIX"
  exit 0
fi

# ---------------------------------------------------------------------------------------
# Tools and Debian source packages
# ---------------------------------------------------------------------------------------

if [[ $(id -u) -eq 0 ]]; then SUDO=(); else SUDO=(sudo); fi

# emscripten pulls in clang, lld, binaryen and node-acorn; dpkg-dev makes `apt-get source` work.
NEEDED_PKGS=(emscripten nodejs cmake make dpkg-dev tar xz-utils gzip)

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
    "${SUDO[@]}" apt-get update -qq >&2
  fi
  missing=$(missing_pkgs)
  if [[ -n "$missing" ]]; then
    log "installing:" $missing
    # shellcheck disable=SC2086
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >&2
  fi
}

prepare_tools
