#!/usr/bin/env bash
# Installs the Debian packages that making and testing the installable packages need (the
# MinGW-w64 cross compiler, Wine, xdotool, zip, dpkg-dev) on top of the native build's; does
# nothing when they are all there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test

packages=(mingw-w64 g++-mingw-w64-x86-64-posix wine64 wine xdotool zip unzip dpkg-dev file
          desktop-file-utils xvfb xauth x11-utils python3)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
