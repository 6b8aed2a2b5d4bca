# SPDX-License-Identifier: GPL-3.0-or-later
# Building for the browser with Debian's emscripten: its own toolchain file, then the libraries
# of tools/web-deps.sh, whose prefix is CALVORIN_WEB_DEPS (a cache variable or the
# environment's). The program's build needs NODE_PATH=/usr/share/nodejs for emcc's optimiser
# (the Makefile's `web` sets it).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT CALVORIN_WEB_DEPS AND DEFINED ENV{CALVORIN_WEB_DEPS})
  set(CALVORIN_WEB_DEPS $ENV{CALVORIN_WEB_DEPS})
endif()
set(CALVORIN_WEB_DEPS "${CALVORIN_WEB_DEPS}" CACHE PATH "Prefix of tools/web-deps.sh")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALVORIN_WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH ${CALVORIN_WEB_DEPS})

# pkg-config reads the prefix's own .pc files and never the build machine's.
if(CALVORIN_WEB_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${CALVORIN_WEB_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
