# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads
# compilers, which Qt for Windows here is built with). Use it with the Windows Qt's
# prefix and the build machine's own Qt for moc, rcc and uic:
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DCMAKE_PREFIX_PATH=<qt-6.4.2-mingw> -DQT_HOST_PATH=/usr \
#     -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTOREL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTOREL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTOREL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTOREL_MINGW_TRIPLET}-windres)

# Headers, libraries and CMake packages come only from the MinGW tree and the prefixes
# named in CMAKE_PREFIX_PATH (the Windows Qt), never from the build machine's /usr,
# whose Qt and GoogleTest are Linux ones. Programs (windres, the host Qt's tools) are
# the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${VANTOREL_MINGW_TRIPLET})
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# CMAKE_PREFIX_PATH is read again when CMake compiles its own checks.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMAKE_PREFIX_PATH)

# Where the MinGW run-time DLLs live, for running the programs under Wine and for
# putting the DLLs beside them.
file(GLOB VANTOREL_MINGW_RUNTIME_DIRS LIST_DIRECTORIES true
  /usr/lib/gcc/${VANTOREL_MINGW_TRIPLET}/*-posix)
list(APPEND VANTOREL_MINGW_RUNTIME_DIRS /usr/${VANTOREL_MINGW_TRIPLET}/lib)
