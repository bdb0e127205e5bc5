#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; does nothing when
# they are all there. Usage: scripts/setup.sh [native|test]
set -euo pipefail

packages=(build-essential cmake pkg-config python3 python3-fonttools
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-noto-cjk)
if [[ "${1:-native}" == test ]]; then
  packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth imagemagick x11-utils)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
