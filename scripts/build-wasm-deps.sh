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
# Using the prefix P from emcc/em++ (emcc needs NODE_PATH=/usr/share/nodejs, see below):
#   compile: -sUSE_SDL=0 -I$P/include -I$P/include/SDL2
#   link:    -L$P/lib -lSDL2_image -lSDL2_ttf -lfreetype -lSDL2 -sALLOW_MEMORY_GROWTH=1
#   This SDL has no audio, joystick, sensor, power or OpenGL support (see
#   write_sdl2_config_overrides): a program that needs one of them needs another build.
# CMake consumers can instead use find_package(SDL2/SDL2_ttf/SDL2_image CONFIG) with
# CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH set to P.
#
# Environment:
#   TRIVANE_DEPS_CACHE  cache root (default /var/cache/trivane)
#   JOBS                parallel compile jobs (default: number of cores)
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=lib/versions.sh
source "$(dirname "$0")/lib/versions.sh"

# Bump the trailing build revision whenever the flags below change, so old caches are not reused.
BUILD_REV=4
CACHE_ROOT=${TRIVANE_DEPS_CACHE:-/var/cache/trivane}
PREFIX="$CACHE_ROOT/wasm-sdl2-$SDL2_VERSION-ttf-$TTF_VERSION-ft-$FREETYPE_VERSION-img-$IMAGE_VERSION-r$BUILD_REV"
STAMP="$PREFIX/.complete"
JOBS=${JOBS:-$(nproc)}
DEPS_TARGET=wasm
# The browser build opens only its built-in font, a CFF-flavoured OpenType subset: FreeType keeps
# the CFF driver with the SFNT tables, the PostScript helpers it needs and the two renderers.
# No auto-hinter: FreeType never uses it for a CFF font, whose driver hints on its own.
FREETYPE_MODULES="FT_Driver_ClassRec,cff_driver_class FT_Module_Class,psaux_module_class
  FT_Module_Class,psnames_module_class FT_Module_Class,pshinter_module_class
  FT_Module_Class,sfnt_module_class FT_Renderer_Class,ft_raster1_renderer_class
  FT_Renderer_Class,ft_smooth_renderer_class"
# Options that only matter for other kinds of font: compressed and Mac font files, glyph names
# from the Adobe list, embedded bitmaps, colour and SVG glyphs, variable fonts, LCD rendering.
FREETYPE_OPTIONS_OFF="FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
  FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL
  FT_CONFIG_OPTION_SVG FT_CONFIG_OPTION_SUBPIXEL_RENDERING TT_CONFIG_OPTION_EMBEDDED_BITMAPS
  TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF"
# Pictures are PNG only.
SDL2_IMAGE_EXTRA=(-DSDL2IMAGE_JPG=OFF)
# emscripten pulls in clang, lld, binaryen and node-acorn; dpkg-dev makes `apt-get source` work.
NEEDED_PKGS=(emscripten nodejs cmake make dpkg-dev tar xz-utils gzip)

# shellcheck source-path=SCRIPTDIR source=lib/debian-sources.sh
source "$(dirname "$0")/lib/debian-sources.sh"

exit_if_complete
prepare_tools

# emcc runs its JS optimiser passes under node, which must find Debian's node-acorn.
find_node_path() {
  local d
  for d in /usr/share/nodejs /usr/lib/nodejs /usr/local/lib/node_modules; do
    if [[ -d "$d/acorn" ]]; then echo "$d"; return 0; fi
  done
  log "cannot find the acorn node module (Debian package node-acorn)"
  return 1
}
NODE_PATH=$(find_node_path)
export NODE_PATH
# Debian's emcc runs under whatever python3 is first on PATH; pin Debian's own so a
# pyenv or venv interpreter cannot change the build.
if [[ -x /usr/bin/python3 ]]; then export EMSDK_PYTHON=/usr/bin/python3; fi

# ---------------------------------------------------------------------------------------
# Build
# ---------------------------------------------------------------------------------------

lock_cache
make_work_dir

# -sUSE_SDL=0 keeps emcc from putting its bundled SDL 1 headers on the include path, so
# nothing here can pick them up instead of SDL2's.
EM_FLAGS="-sUSE_SDL=0"
# Optimised for size: the page downloads every byte of these libraries.
OPT_FLAGS="-Oz"

# SDL2's CMake build spends minutes in configure checks that each start emcc. SDL ships a
# ready configuration for Emscripten, so compile the same sources its CMake would choose for
# Emscripten with that configuration directly.
build_sdl2() {
  local src="$WORK/src/sdl2" b="$WORK/build/sdl2"
  mkdir -p "$b"
  # The installed SDL_config.h must be the configuration the library was compiled with.
  cp "$src/include/SDL_config_emscripten.h" "$src/include/SDL_config.h"
  write_sdl2_config_overrides "$src/include/SDL_config.h"

  # Generic core, as globbed by SDL's CMakeLists.txt for every platform.
  local core=(
    '*.c' 'atomic/*.c' 'audio/*.c' 'cpuinfo/*.c' 'dynapi/*.c' 'events/*.c' 'file/*.c'
    'joystick/*.c' 'haptic/*.c' 'hidapi/*.c' 'libm/*.c' 'locale/*.c' 'misc/*.c' 'power/*.c'
    'render/*.c' 'render/*/*.c' 'sensor/*.c' 'stdlib/*.c' 'thread/*.c' 'timer/*.c'
    'video/*.c' 'video/yuv2rgb/*.c'
  )
  # Backends named by SDL_config_emscripten.h (threads disabled, haptic disabled,
  # dummy sensor, dlopen loadso, unix timers).
  local backends=(
    'audio/emscripten/*.c' 'audio/disk/*.c' 'audio/dummy/*.c' 'video/emscripten/*.c'
    'joystick/emscripten/*.c' 'filesystem/emscripten/*.c' 'power/emscripten/*.c'
    'locale/emscripten/*.c' 'misc/emscripten/*.c' 'timer/unix/*.c' 'thread/generic/*.c'
    'haptic/dummy/*.c' 'sensor/dummy/*.c' 'loadso/dlopen/*.c'
  )
  local pat files srcs=()
  for pat in "${core[@]}" "${backends[@]}"; do
    # shellcheck disable=SC2206  # the pattern is meant to glob
    files=("$src/src/"$pat)
    if [[ ! -f "${files[0]}" ]]; then
      log "SDL2 source layout changed: nothing matches src/$pat"
      return 1
    fi
    srcs+=("${files[@]#"$src/src/"}")
  done

  cat >"$b/Makefile" <<MAKE
SRC := $src/src
SRCS := ${srcs[*]}
OBJS := \$(patsubst %.c,obj/%.o,\$(SRCS))
CFLAGS := $OPT_FLAGS $EM_FLAGS -fno-strict-aliasing -Wno-warn-absolute-paths -I$src/include

all: libSDL2.a libSDL2main.a

obj/%.o: \$(SRC)/%.c
	@mkdir -p \$(@D)
	emcc \$(CFLAGS) -c \$< -o \$@

libSDL2.a: \$(OBJS)
	rm -f \$@ && emar rcs \$@ \$^

libSDL2main.a: obj/main/dummy/SDL_dummy_main.o
	rm -f \$@ && emar rcs \$@ \$^
MAKE
  run_logged sdl2 make -C "$b" -j"$JOBS"

  install -d "$PREFIX/include/SDL2" "$PREFIX/lib/cmake/SDL2" "$PREFIX/lib/pkgconfig"
  install -m 0644 "$src"/include/*.h "$PREFIX/include/SDL2/"
  install -m 0644 "$b/libSDL2.a" "$b/libSDL2main.a" "$PREFIX/lib/"
  write_sdl2_cmake_config
  write_sdl2_pkgconfig
  install -D -m 0644 "$src/LICENSE.txt" "$PREFIX/share/licenses/SDL2/LICENSE.txt"
}

# The game draws on the window surface in software and reads the keyboard, the mouse and touch.
# Everything else SDL would bring into the page is switched off: audio, joysticks, sensors,
# battery state, OpenGL with its renderer (the browser's window surface never uses a renderer),
# the software renderer, and the blitters for formats the game never blits (bitmaps, 8-bit,
# RGB565, YUV, run-length encoded). Blits between 32-bit formats keep their fast paths; any
# other combination goes to SDL's general blitter, whose results the removed generated blitters
# were written to match.
write_sdl2_config_overrides() {
  local config=$1 define
  for define in SDL_VIDEO_RENDER_OGL_ES2 SDL_VIDEO_OPENGL_ES2 SDL_VIDEO_OPENGL_EGL \
      SDL_AUDIO_DRIVER_DISK SDL_AUDIO_DRIVER_DUMMY SDL_AUDIO_DRIVER_EMSCRIPTEN \
      SDL_JOYSTICK_EMSCRIPTEN SDL_SENSOR_DUMMY SDL_POWER_EMSCRIPTEN; do
    if ! grep -q "^#define $define 1" "$config"; then
      log "SDL's Emscripten configuration no longer defines $define"
      return 1
    fi
    sed -i "s|^#define $define 1|/* #undef $define */|" "$config"
  done
  sed -i 's|^#endif /\* _SDL_config_emscripten_h_ \*/|/* Trivane: subsystems and blitters the game does not use. */\
#define SDL_AUDIO_DISABLED 1\
#define SDL_JOYSTICK_DISABLED 1\
#define SDL_SENSOR_DISABLED 1\
#define SDL_POWER_DISABLED 1\
#define SDL_VIDEO_RENDER_SW 0\
#define SDL_HAVE_BLIT_0 0\
#define SDL_HAVE_BLIT_1 0\
#define SDL_HAVE_BLIT_N 0\
#define SDL_HAVE_BLIT_N_RGB565 0\
#define SDL_HAVE_BLIT_AUTO 0\
#define SDL_HAVE_RLE 0\
#define SDL_HAVE_YUV 0\
\n&|' "$config"
  grep -q "^#define SDL_HAVE_YUV 0" "$config"
}

# Without SDL's CMake there is no generated package config; SDL2_ttf and SDL2_image (and
# any CMake consumer) look for SDL2::SDL2-static, SDL2::SDL2 and SDL2::SDL2main.
write_sdl2_cmake_config() {
  cat >"$PREFIX/lib/cmake/SDL2/SDL2Config.cmake" <<'CMAKE'
# Static SDL2 for Emscripten, built by scripts/build-wasm-deps.sh.
get_filename_component(_sdl2_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

set(SDL2_PREFIX "${_sdl2_prefix}")
set(SDL2_INCLUDE_DIR "${_sdl2_prefix}/include/SDL2")
set(SDL2_INCLUDE_DIRS "${_sdl2_prefix}/include;${_sdl2_prefix}/include/SDL2")
set(SDL2_LIBDIR "${_sdl2_prefix}/lib")
set(SDL2_LIBRARIES SDL2::SDL2)
set(SDL2_STATIC_LIBRARIES SDL2::SDL2-static)
set(SDL2MAIN_LIBRARY SDL2::SDL2main)

if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES
    IMPORTED_LOCATION "${_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${SDL2_INCLUDE_DIRS}")
endif()
if(NOT TARGET SDL2::SDL2main)
  add_library(SDL2::SDL2main STATIC IMPORTED)
  set_target_properties(SDL2::SDL2main PROPERTIES
    IMPORTED_LOCATION "${_sdl2_prefix}/lib/libSDL2main.a")
endif()
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()

set(SDL2_FOUND TRUE)
unset(_sdl2_prefix)
CMAKE
  cat >"$PREFIX/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<CMAKE
set(PACKAGE_VERSION "$SDL2_VERSION")
if(PACKAGE_FIND_VERSION_MAJOR AND NOT PACKAGE_FIND_VERSION_MAJOR EQUAL 2)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
elseif(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
CMAKE
}

# For consumers that ask pkg-config (PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig).
write_sdl2_pkgconfig() {
  cat >"$PREFIX/lib/pkgconfig/sdl2.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: sdl2
Description: Simple DirectMedia Layer (static, Emscripten)
Version: $SDL2_VERSION
Libs: -L\${libdir} -lSDL2
Cflags: -I\${includedir} -I\${includedir}/SDL2
PC
}

# Configures, builds and installs one CMake project into $PREFIX. Emscripten's toolchain
# file searches only its sysroot for packages, hence the prefix in CMAKE_FIND_ROOT_PATH.
# SDL2_ttf and SDL2_image default to -fPIC, which wasm needs only for dynamic linking.
cmake_build() {
  local name=$1; shift
  local src="$WORK/src/$name" b="$WORK/build/$name"
  run_logged "$name" emcmake cmake -S "$src" -B "$b" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$EM_FLAGS" \
    -DCMAKE_C_FLAGS_RELEASE="$OPT_FLAGS -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DBUILD_SHARED_LIBS=OFF \
    "$@"
  run_logged "$name" emmake make -C "$b" -j"$JOBS"
  run_logged "$name" emmake make -C "$b" install
}

# Links a program against all four, so a prefix that cannot link is never stamped complete.
check_link() {
  local t="$WORK/linkcheck"
  write_link_check_source "$t"
  run_logged linkcheck emcc "$OPT_FLAGS" "$EM_FLAGS" -I"$PREFIX/include/SDL2" "$t/check.c" \
    -L"$PREFIX/lib" -lSDL2_image -lSDL2_ttf -lfreetype -lSDL2 -o "$t/check.js"
}

build_prefix emcc
