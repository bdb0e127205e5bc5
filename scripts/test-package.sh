#!/usr/bin/env bash
# Builds the packages (./package) and tests each as the people who install it get it: the
# Windows zip and the installer under Wine in Xvfb, the .deb checked by lintian, installed with
# dpkg and played by an ordinary user, and the web zip unpacked and served to the browser tests
# (scripts/test-web.sh).
# Skips, with a message saying why, only what cannot run because a tool cannot be installed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)

if ! scripts/setup.sh package >&2; then
  missing=()
  for tool in x86_64-w64-mingw32-g++-posix wine xdotool zip dpkg-deb makensis lintian; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if ((${#missing[@]})); then
    echo "package tests skipped: cannot install ${missing[*]}" >&2
    exit 0
  fi
  exit 1
fi

./package || exit 1
version=$(sed -n 's/^project(Trivane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
failed=()

echo "== Windows zip and installer under Wine"
python3 tests/package/windows_test.py "dist/trivane-$version-windows-x64.zip" \
  "dist/trivane-$version-windows-x64-setup.exe" || failed+=("Windows zip and installer")

echo "== .deb installed with dpkg"
python3 tests/package/deb_test.py "dist/trivane_${version}_amd64.deb" || failed+=(".deb")

echo "== web zip, unpacked and served"
web_root=$(mktemp -d "${TMPDIR:-/tmp}/trivane-web-zip.XXXXXX")
trap 'rm -rf "$web_root"' EXIT
unzip -q "dist/trivane-$version-web.zip" -d "$web_root"
TRIVANE_WEB_DIR="$web_root/trivane-web" TRIVANE_WEB_ARTIFACTS="$root/test-artifacts/web-zip" scripts/test-web.sh
case $? in
  0) ;;
  77) echo "web zip test skipped: Chromium or Node.js cannot be installed" >&2 ;;
  *) failed+=("web zip") ;;
esac

if ((${#failed[@]})); then
  echo "package tests FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "package tests all passed (Windows zip and installer, .deb, web zip)"
