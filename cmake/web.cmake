# SPDX-License-Identifier: GPL-3.0-or-later
# The browser's program (cross-built with cmake/emscripten.cmake) and its site in site/: our
# index.html and favicon.ico, calvorin.js, calvorin.wasm, calvorin.data (the catalogs and the
# help pages, in the program's folder /calvorin), the help pages again for the browser to
# open, and the licences. Nothing else: the folder is served as it is by any static web server.
set(_web ${CMAKE_SOURCE_DIR}/web)
set(_site ${CMAKE_BINARY_DIR}/site)
if(NOT CALVORIN_WEB_DEPS OR NOT EXISTS ${CALVORIN_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "CALVORIN_WEB_DEPS names no prefix of tools/web-deps.sh")
endif()

# SDL's audio code, linked with its core, names two JavaScript helpers that Debian's frozen
# emscripten does not bring along by itself. A file, since a shell or make would eat the '$'.
set(_funcs ${CMAKE_BINARY_DIR}/web_library_funcs.json)
file(WRITE ${_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The program's folder in the browser's file system: the catalogs and the help pages, which
# the game looks for beside it. The records go to the player's home, kept in IndexedDB.
set(_files ${CMAKE_BINARY_DIR}/web_files)
add_custom_command(OUTPUT ${_files}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_files}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/locale ${_files}/locale
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/help.htm ${CALVORIN_HELP_PAGES} ${_files}
  COMMAND ${CMAKE_COMMAND} -E touch ${_files}/stamp
  DEPENDS calvorin_catalogs ${CALVORIN_CATALOGS} ${CMAKE_SOURCE_DIR}/help.htm ${CALVORIN_HELP_PAGES}
  VERBATIM)
add_custom_target(calvorin_web_files DEPENDS ${_files}/stamp)
add_dependencies(calvorin calvorin_web_files)

set_target_properties(calvorin PROPERTIES SUFFIX .js)
target_link_options(calvorin PRIVATE
  # The nested waits (a move's pauses, the questions) suspend the program and give the page
  # back to the browser until an event or their time comes.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_funcs}
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ENV,addRunDependency,removeRunDependency]
  -sASYNCIFY_IMPORTS=[calvorin_page_wait,calvorin_sound_play_to_end,calvorin_storage_write_back]
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/page_web.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/records/storage_web.js"
  -lidbfs.js
  "SHELL:--preload-file ${_files}/@/calvorin/" "SHELL:--exclude-file ${_files}/stamp")
set_property(TARGET calvorin APPEND PROPERTY LINK_DEPENDS ${_files}/stamp
             ${CMAKE_SOURCE_DIR}/platform/page_web.js ${CMAKE_SOURCE_DIR}/records/storage_web.js)

# The site. Its icon (which the help pages' tabs ask for too) packed from the committed PNGs
# by the generator run on the build machine.
set(_ico ${CMAKE_BINARY_DIR}/web/favicon.ico)
set(_pngs)
foreach(size 16 32 48)
  list(APPEND _pngs ${CMAKE_SOURCE_DIR}/assets/icon${size}.png)
endforeach()
add_custom_command(OUTPUT ${_ico}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web
  COMMAND ${CALVORIN_ASSETGEN} --ico ${_ico} ${_pngs}
  DEPENDS ${_pngs} ${CALVORIN_ASSETGEN_DEPENDS} VERBATIM)
set(_licences ${CMAKE_SOURCE_DIR}/LICENSE)
file(GLOB _licence_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/licenses/*.txt)
string(REPLACE ";" " " CALVORIN_WEB_LANGUAGES "${CALVORIN_LANGUAGES}")
configure_file(${_web}/index.html.in ${CMAKE_BINARY_DIR}/web/index.html @ONLY)
set(_page_files ${CMAKE_BINARY_DIR}/web/index.html ${_ico})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_site}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_site}/licenses
  COMMAND ${CMAKE_COMMAND} -E copy ${_page_files} ${_site}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:calvorin>/calvorin.js
          $<TARGET_FILE_DIR:calvorin>/calvorin.wasm $<TARGET_FILE_DIR:calvorin>/calvorin.data
          ${_site}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/help.htm ${CALVORIN_HELP_PAGES} ${_site}
  COMMAND ${CMAKE_COMMAND} -E copy ${_licences} ${_site}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${_licence_texts} ${_site}/licenses
  COMMAND ${CMAKE_COMMAND} -E copy ${CALVORIN_WEB_DEPS}/licenses/emscripten/copyright
          ${_site}/licenses/emscripten.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS calvorin ${_page_files} ${_licences} ${_licence_texts} ${CMAKE_SOURCE_DIR}/help.htm
          ${CALVORIN_HELP_PAGES}
  VERBATIM)
add_custom_target(calvorin_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)
