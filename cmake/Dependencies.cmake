# SDL2, SDL2_ttf, SDL2_image and (on Linux) fontconfig, gathered into two interface targets.
add_library(trivane_sdl INTERFACE)
add_library(trivane_fontconfig INTERFACE)

if(EMSCRIPTEN)
  # Built from Debian's sources into a cache outside the checkout (scripts/build-wasm-deps.sh).
  set(TRIVANE_WASM_PREFIX "" CACHE PATH "Install prefix of the wasm SDL2 libraries")
  target_include_directories(trivane_sdl INTERFACE ${TRIVANE_WASM_PREFIX}/include ${TRIVANE_WASM_PREFIX}/include/SDL2)
  target_link_directories(trivane_sdl INTERFACE ${TRIVANE_WASM_PREFIX}/lib)
  target_link_libraries(trivane_sdl INTERFACE SDL2_image SDL2_ttf freetype SDL2)
elseif(WIN32)
  # One statically linked program: the libraries are built from Debian's sources with MinGW-w64
  # into a cache outside the checkout (scripts/build-windows-deps.sh), and -static takes in the
  # C++ runtime and winpthreads too, so the program needs no DLL beside it.
  set(TRIVANE_WINDOWS_PREFIX "" CACHE PATH "Install prefix of the static MinGW-w64 SDL2 libraries")
  if(NOT EXISTS "${TRIVANE_WINDOWS_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "TRIVANE_WINDOWS_PREFIX must name the prefix that scripts/build-windows-deps.sh prints")
  endif()
  target_include_directories(trivane_sdl INTERFACE ${TRIVANE_WINDOWS_PREFIX}/include ${TRIVANE_WINDOWS_PREFIX}/include/SDL2)
  target_link_directories(trivane_sdl INTERFACE ${TRIVANE_WINDOWS_PREFIX}/lib)
  # SDL2main supplies WinMain, which a GUI-subsystem program starts from; the system libraries
  # after SDL2 are the ones its static library needs.
  target_link_libraries(trivane_sdl INTERFACE mingw32 SDL2main SDL2_image SDL2_ttf freetype SDL2
    dinput8 dxguid dxerr8 user32 gdi32 winmm imm32 ole32 oleaut32 shell32 setupapi version uuid)
  target_link_options(trivane_sdl INTERFACE -static)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image)
  target_link_libraries(trivane_sdl INTERFACE PkgConfig::SDL2)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
    target_link_libraries(trivane_fontconfig INTERFACE PkgConfig::FONTCONFIG)
    target_compile_definitions(trivane_fontconfig INTERFACE TRIVANE_HAVE_FONTCONFIG=1)
  endif()
endif()
