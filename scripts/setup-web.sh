#!/usr/bin/env bash
# Installs what the browser build and its tests need when it is missing: Emscripten, Node.js
# with npm, Chromium (Debian packages) and the npm packages of package.json.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=()
command -v emcc >/dev/null 2>&1 || packages+=(emscripten)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
[[ -x ${CHROMIUM:-/usr/bin/chromium} ]] || packages+=(chromium)
if ((${#packages[@]})); then
  echo "Installing: ${packages[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${packages[@]}"
fi

# The locked versions, unless they are already in place.
if ! node -e 'require.resolve("playwright-core")' >/dev/null 2>&1; then
  if [[ -f package-lock.json ]]; then
    npm ci --no-audit --no-fund
  else
    npm install --no-audit --no-fund
  fi
fi
