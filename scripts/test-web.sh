#!/usr/bin/env bash
# Tests the browser version in headless Chromium: builds it when needed (or takes the directory
# in TRIVANE_WEB_DIR), serves it on a free loopback port and runs tests/browser/*.test.mjs.
# Exits with 77 (skipped) when Chromium or Node.js is missing and cannot be installed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if ! scripts/setup.sh web; then
  if [[ ! -x ${CHROMIUM:-/usr/bin/chromium} ]] || ! command -v node >/dev/null 2>&1; then
    echo "browser tests skipped: Chromium or Node.js cannot be installed" >&2
    exit 77
  fi
  exit 1
fi

web_dir=${TRIVANE_WEB_DIR:-}
if [[ -z $web_dir ]]; then
  scripts/build-web.sh >/dev/null || exit 1
  web_dir=$root/build/web
fi

address_file=$(mktemp)
python3 scripts/serve-web.py "$web_dir" --port 0 >"$address_file" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$address_file"' EXIT

url=
for _ in $(seq 100); do
  url=$(head -n1 "$address_file")
  [[ $url == http* ]] && break
  sleep 0.1
done
if [[ $url != http* ]]; then
  echo "the web server did not start: $(cat "$address_file")" >&2
  exit 1
fi

TRIVANE_WEB_URL=$url node --test --test-concurrency=1 tests/browser/*.test.mjs
