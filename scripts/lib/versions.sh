# The SDL2, freetype, SDL2_ttf and SDL2_image versions (Debian source packages) that the browser
# and Windows dependency builds pin; both caches' paths are made from them.
# shellcheck shell=bash disable=SC2034
SDL2_VERSION=2.26.5
TTF_VERSION=2.20.1
FREETYPE_VERSION=2.12.1
IMAGE_VERSION=2.6.3
