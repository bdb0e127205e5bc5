# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (packages mingw-w64 and
# g++-mingw-w64-x86-64-posix). The posix variant is the one whose libstdc++ has std::thread
# and the rest of the threading library.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DTRIVANE_WINDOWS_PREFIX=$(scripts/build-windows-deps.sh | tail -n1)
#
# Libraries and headers are searched only in the MinGW sysroot and in TRIVANE_WINDOWS_PREFIX,
# so nothing built for the host can be picked up; programs are the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRIVANE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRIVANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIVANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIVANE_MINGW_TRIPLE}-windres)

# try_compile projects read this file again; pass the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRIVANE_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${TRIVANE_MINGW_TRIPLE} ${TRIVANE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
