#!/usr/bin/env bash
# Installs the Debian packages (and npm packages) that building, running and testing need; does
# nothing when they are all there.
#   scripts/setup.sh native    the native build
#   scripts/setup.sh test      + GoogleTest, Google Benchmark, Xvfb, Syncthing, the window tests' tools
#                              and clang with its libFuzzer runtime
#   scripts/setup.sh web       + Emscripten, Node.js with npm, Chromium and package.json's packages
#   scripts/setup.sh package   + MinGW-w64, Wine and the packaging tools (implies test)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-native}

packages=(build-essential cmake pkg-config python3 python3-fonttools
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev libzip-dev fonts-noto-cjk)
case "$mode" in
  native) ;;
  test) packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth imagemagick x11-utils xdotool syncthing
                   openbox tint2 clang libclang-rt-14-dev) ;;
  web) packages+=(emscripten nodejs chromium python3-brotli) ;;
  package)
    packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth imagemagick x11-utils xdotool syncthing
               openbox tint2 clang libclang-rt-14-dev mingw-w64 g++-mingw-w64-x86-64-posix wine64 wine zip unzip dpkg-dev file desktop-file-utils
               lintian appstream nsis locales) ;;
  *) echo "usage: scripts/setup.sh [native|test|web|package]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
# npm comes with some Node.js packages and separately with Debian's.
if [[ "$mode" == web ]] && ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  # Wait for another apt run's lock instead of failing on it.
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

# The browser tests' npm packages, at their locked versions, unless they are in place.
if [[ "$mode" == web ]] && ! node -e 'require.resolve("playwright-core"); require.resolve("axe-core")' >/dev/null 2>&1; then
  npm ci --no-audit --no-fund
fi
