# SPDX-License-Identifier: GPL-3.0-or-later
# The player's language: po/LL.po compiled by msgfmt into locale/LL/LC_MESSAGES/calvorin.mo
# beside the program (where a portable copy looks), installed under share/locale by
# cmake/install.cmake. The menu entry and the software-centre metadata take their
# translations from the same files.
find_program(MSGFMT msgfmt REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS CALVORIN_LANGUAGES REGEX "^[^#]")
string(REPLACE " " ";" CALVORIN_LANGUAGES "${CALVORIN_LANGUAGES}")
set(CALVORIN_CATALOGS)
foreach(language ${CALVORIN_LANGUAGES})
  set(_po ${CMAKE_SOURCE_DIR}/po/${language}.po)
  set(_mo ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/calvorin.mo)
  add_custom_command(OUTPUT ${_mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${_mo} ${_po}
    DEPENDS ${_po} VERBATIM)
  list(APPEND CALVORIN_CATALOGS ${_mo})
  # The words of the pictures, drawn by our generator over the English ones. The sanitized
  # trees, which run headless tests only (the ThreadSanitizer one those where threads meet),
  # keep the English words: their generator takes minutes a language.
  set(_lettering ${CMAKE_BINARY_DIR}/lettering/${language}.lettering)
  if(CALVORIN_SANITIZE OR CALVORIN_TSAN)
    add_custom_command(OUTPUT ${_lettering}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lettering
      COMMAND ${CMAKE_COMMAND} -E rm -f ${_lettering}
      COMMAND ${CMAKE_COMMAND} -E touch ${_lettering} VERBATIM)
  else()
    # Beside it, the lettered pictures whole, which the tests compare with what the game shows.
    add_custom_command(OUTPUT ${_lettering}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lettering
      COMMAND ${CALVORIN_ASSETGEN} --lettering ${_mo} ${_lettering}
              --pictures ${CMAKE_BINARY_DIR}/lettering/${language} > ${_lettering}.txt
      BYPRODUCTS ${CMAKE_BINARY_DIR}/lettering/${language}/FONTSTACK
      DEPENDS ${_mo} ${CALVORIN_ASSETGEN_DEPENDS} VERBATIM)
  endif()
  list(APPEND CALVORIN_LETTERING ${_lettering})
endforeach()
add_custom_target(calvorin_catalogs ALL DEPENDS ${CALVORIN_CATALOGS})
