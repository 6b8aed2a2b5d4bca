# SPDX-License-Identifier: GPL-3.0-or-later
# The 64-bit Windows program (cross-built with cmake/mingw-w64.cmake): one calvorin.exe with
# every library linked in statically, our icon, a version resource and a manifest; the
# portable zip and the installer made beside it; the end-to-end runs under Wine.
set(_win ${CMAKE_SOURCE_DIR}/cmake/windows)
set(_made ${CMAKE_BINARY_DIR}/windows)
if(NOT CALVORIN_WIN64_DEPS OR NOT EXISTS ${CALVORIN_WIN64_DEPS}/lib/libintl.a)
  message(FATAL_ERROR "CALVORIN_WIN64_DEPS names no prefix of tools/windows-deps.sh")
endif()

# gettext is part of the C library on Linux; on Windows it is libintl.
target_include_directories(calvorin_platform SYSTEM PUBLIC ${CALVORIN_WIN64_DEPS}/include)
target_link_libraries(calvorin_platform PUBLIC ${CALVORIN_WIN64_DEPS}/lib/libintl.a)

# Stands alone: the C++ runtime, libgcc and winpthreads linked in too. A window program, which
# attaches to the console that started it to print --help.
target_link_options(calvorin PRIVATE -static -mwindows -Wl,--gc-sections)
# The code whose speed no frame waits on (the records, the windows' logic, the rules) is made
# small rather than fast, so that the program stays within 8 MB; the painter, the pictures'
# drawing and the component layer keep -O2.
foreach(_lib calvorin_records calvorin_screen calvorin_game)
  target_compile_options(${_lib} PRIVATE -Os)
endforeach()
# SDL's WinMain (libSDL2main, which sdl2.pc links) hands main the command line in UTF-8, taken
# from Windows' wide one (main.cpp includes SDL_main.h).

# calvorin.com beside it: the console twin that a command prompt waits for (console_windows.cpp).
add_executable(calvorin_console ${CMAKE_SOURCE_DIR}/console_windows.cpp)
set_target_properties(calvorin_console PROPERTIES OUTPUT_NAME calvorin SUFFIX .com)
target_compile_options(calvorin_console PRIVATE ${CALVORIN_WARNINGS})
target_link_options(calvorin_console PRIVATE -static -municode)

# The icon of every size the generator makes, packed from the committed PNGs by the generator
# run on the build machine.
set(CALVORIN_ICO ${_made}/calvorin.ico)
set(_pngs)
foreach(size 16 32 48 64 128 256)
  list(APPEND _pngs ${CMAKE_SOURCE_DIR}/assets/icon${size}.png)
endforeach()
add_custom_command(OUTPUT ${CALVORIN_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_made}
  COMMAND ${CALVORIN_ASSETGEN} --ico ${CALVORIN_ICO} ${_pngs}
  DEPENDS ${_pngs} ${CALVORIN_ASSETGEN_DEPENDS} VERBATIM)
set(CALVORIN_MANIFEST ${_made}/calvorin.manifest)
configure_file(${_win}/calvorin.manifest.in ${CALVORIN_MANIFEST} @ONLY)
configure_file(${_win}/calvorin.rc.in ${_made}/calvorin.rc @ONLY)
set_source_files_properties(${_made}/calvorin.rc PROPERTIES
  OBJECT_DEPENDS "${CALVORIN_ICO};${CALVORIN_MANIFEST}")
target_sources(calvorin PRIVATE ${_made}/calvorin.rc)

# The portable folder, its zip and the installer, in the build tree.
set(CALVORIN_WIN64_NAME calvorin-${PROJECT_VERSION}-win64)
set(CALVORIN_WIN64_ZIP ${CMAKE_BINARY_DIR}/${CALVORIN_WIN64_NAME}.zip)
set(CALVORIN_WIN64_SETUP ${CMAKE_BINARY_DIR}/${CALVORIN_WIN64_NAME}-setup.exe)
configure_file(${_win}/README.txt.in ${_made}/README.txt @ONLY)
find_program(CALVORIN_MAKENSIS makensis REQUIRED)
find_program(CALVORIN_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
add_custom_command(OUTPUT ${CALVORIN_WIN64_ZIP} ${CALVORIN_WIN64_SETUP}
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:calvorin> -DCOM=$<TARGET_FILE:calvorin_console>
          -DSTRIP=${CALVORIN_STRIP}
          -DMAKENSIS=${CALVORIN_MAKENSIS} -DSOURCE=${CMAKE_SOURCE_DIR} -DBINARY=${CMAKE_BINARY_DIR}
          -DNAME=${CALVORIN_WIN64_NAME} -DVERSION=${PROJECT_VERSION} -DICO=${CALVORIN_ICO}
          -DDEPS=${CALVORIN_WIN64_DEPS} "-DLANGUAGES=${CALVORIN_LANGUAGES}"
          "-DHELP=${CALVORIN_BUILT_HELP_PAGES}"
          -P ${_win}/package.cmake
  DEPENDS calvorin calvorin_console calvorin_catalogs ${CALVORIN_CATALOGS} ${CALVORIN_ICO} ${_made}/README.txt
          ${_win}/package.cmake ${_win}/installer.nsi ${_win}/installed
          ${_win}/installer_words.txt ${_win}/words.cmake ${CMAKE_SOURCE_DIR}/LICENSE
          ${CALVORIN_BUILT_HELP_PAGES}
  VERBATIM)
add_custom_target(calvorin_win64_packages ALL DEPENDS ${CALVORIN_WIN64_ZIP} ${CALVORIN_WIN64_SETUP})
# The source offered with them: the tree at this commit and the libraries' source packages
# (tools/source-archive.sh, which returns at once when the archive is that commit's).
set(CALVORIN_SOURCE_ARCHIVE ${CMAKE_BINARY_DIR}/calvorin-${PROJECT_VERSION}-source.tar.xz)
add_custom_target(calvorin_source_archive ALL
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/source-archive.sh ${CMAKE_SOURCE_DIR}
          ${CALVORIN_WIN64_DEPS} ${PROJECT_VERSION} ${CALVORIN_SOURCE_ARCHIVE}
  BYPRODUCTS ${CALVORIN_SOURCE_ARCHIVE} VERBATIM)
