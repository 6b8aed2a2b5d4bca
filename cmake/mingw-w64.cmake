# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread model, so that
# std::thread and std::mutex work), the programs run under Wine where the build or ctest runs
# them. The libraries come from tools/windows-deps.sh, whose prefix is CALVORIN_WIN64_DEPS
# (a cache variable or the environment's).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triplet x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplet}-windres)
set(CMAKE_AR ${_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

# ctest runs the tests under Wine, in the build tree's own Wine prefix (tools/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)

if(NOT CALVORIN_WIN64_DEPS AND DEFINED ENV{CALVORIN_WIN64_DEPS})
  set(CALVORIN_WIN64_DEPS $ENV{CALVORIN_WIN64_DEPS})
endif()
set(CALVORIN_WIN64_DEPS "${CALVORIN_WIN64_DEPS}" CACHE PATH "Prefix of tools/windows-deps.sh")
# Try-compiles see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALVORIN_WIN64_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${_triplet} ${CALVORIN_WIN64_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's own .pc files and never the build machine's.
if(CALVORIN_WIN64_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${CALVORIN_WIN64_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
