# SPDX-License-Identifier: GPL-3.0-or-later
# What `make install` and the Debian package lay out: the program, its help page and the
# marker that tells it it was installed, the menu entry, the icons, the software-centre
# metadata and the manual page. Paths follow GNUInstallDirs, so PREFIX and DESTDIR apply.
# Reverse DNS under example.org, a domain reserved for examples: it names no real organisation.
set(CALVORIN_APP_ID "org.example.calvorin")
set(_data ${CMAKE_SOURCE_DIR}/data)
set(_made ${CMAKE_BINARY_DIR}/data)
configure_file(${_data}/calvorin.desktop.in ${_made}/template/${CALVORIN_APP_ID}.desktop @ONLY)
configure_file(${_data}/calvorin.metainfo.xml.in ${_made}/template/${CALVORIN_APP_ID}.metainfo.xml
               @ONLY)
# The menu entry and the metadata carry every language of po/.
set(_po_files)
foreach(language ${CALVORIN_LANGUAGES})
  list(APPEND _po_files ${CMAKE_SOURCE_DIR}/po/${language}.po)
endforeach()
foreach(kind desktop xml)
  set(_name ${CALVORIN_APP_ID}.desktop)
  if(kind STREQUAL xml)
    set(_name ${CALVORIN_APP_ID}.metainfo.xml)
  endif()
  add_custom_command(OUTPUT ${_made}/${_name}
    COMMAND ${MSGFMT} --${kind} --template=${_made}/template/${_name} -d ${CMAKE_SOURCE_DIR}/po
            -o ${_made}/${_name}
    DEPENDS ${_made}/template/${_name} ${_po_files} ${CMAKE_SOURCE_DIR}/po/LINGUAS VERBATIM)
  list(APPEND _translated ${_made}/${_name})
endforeach()
set(CALVORIN_CONTACT "Calvorin developers <calvorin@calvorin.example>")
configure_file(${_data}/calvorin.6.in ${_made}/calvorin.6 @ONLY)
configure_file(${_data}/changelog.in ${_made}/changelog @ONLY)

# The machine-readable copyright file. The paragraph of the faces linked into the program takes
# its fields and text from licenses/DejaVu.txt (a few fields, an empty line, the licence's
# text), the one copy of them that every build ships.
set(_licence ${CMAKE_SOURCE_DIR}/licenses/DejaVu.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_licence})
file(READ ${_licence} _text)
string(FIND "${_text}" "\n\n" _split)
string(SUBSTRING "${_text}" 0 ${_split} _head)
math(EXPR _split "${_split} + 2")
string(SUBSTRING "${_text}" ${_split} -1 _body)
string(REGEX MATCH "Copyright: ([^\n]*(\n [^\n]*)*)" _ "${_head}")
set(CALVORIN_DEJAVU_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX MATCH "License: ([^\n]*)" _ "${_head}")
set(CALVORIN_DEJAVU_LICENSE "${CMAKE_MATCH_1}")
# Each line of the text after a space, an empty one as " ." (twice, for empty lines in a row).
string(REGEX REPLACE "\n+$" "" _body "${_body}")
string(REPLACE "\n\n" "\n.\n" _body "${_body}")
string(REPLACE "\n\n" "\n.\n" _body "${_body}")
string(REPLACE "\n" "\n " CALVORIN_DEJAVU_TEXT " ${_body}")
configure_file(${_data}/copyright.in ${_made}/copyright @ONLY)

# The manual page and the changelog, compressed as Debian's packages have them: gzip -9n, no
# name or time inside, so the same text gives the same bytes.
find_program(GZIP gzip REQUIRED)
foreach(_file calvorin.6 changelog)
  add_custom_command(OUTPUT ${_made}/${_file}.gz
    COMMAND ${GZIP} -9nkf ${_made}/${_file}
    DEPENDS ${_made}/${_file} VERBATIM)
  list(APPEND _translated ${_made}/${_file}.gz)
endforeach()
add_custom_target(calvorin_data ALL DEPENDS ${_translated})
# The manual page in every language of po/: po4a lays each po/man/LL.po over the English page.
# A text not translated yet stays English there; the test man.pages says so. Each is then
# compressed as the English page is below.
find_program(PO4A_TRANSLATE po4a-translate REQUIRED)
set(_pages)
foreach(language ${CALVORIN_LANGUAGES})
  set(_page ${_made}/man/${language}/calvorin.6)
  add_custom_command(OUTPUT ${_page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_made}/man/${language}
    COMMAND ${CMAKE_COMMAND} -DPO4A=${PO4A_TRANSLATE} -DMASTER=${_data}/calvorin.6.in
            -DPO=${CMAKE_SOURCE_DIR}/po/man/${language}.po -DOUT=${_page}
            -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/translate_page.cmake
    DEPENDS ${_data}/calvorin.6.in ${CMAKE_SOURCE_DIR}/po/man/${language}.po
            ${CMAKE_SOURCE_DIR}/cmake/translate_page.cmake VERBATIM)
  add_custom_command(OUTPUT ${_page}.gz
    COMMAND ${GZIP} -9nkf ${_page}
    DEPENDS ${_page} VERBATIM)
  list(APPEND _pages ${_page}.gz)
endforeach()
add_custom_target(calvorin_man_pages ALL DEPENDS ${_pages})

# The folders `make install` makes, noted before it makes them in the file it names in
# CALVORIN_INSTALL_FOLDERS, DESTDIR included: `make uninstall` removes those left empty. A
# package build notes nothing.
set(_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/calvorin
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_MANDIR}/man6 ${CMAKE_INSTALL_DATADIR}/doc/calvorin)
foreach(size 16 32 48 64 128 256)
  list(APPEND _folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
foreach(language ${CALVORIN_LANGUAGES})
  list(APPEND _folders ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES
       ${CMAKE_INSTALL_MANDIR}/${language}/man6)
endforeach()
install(CODE "set(_folders \"${_folders}\")")
install(CODE [[
  if(DEFINED ENV{CALVORIN_INSTALL_FOLDERS})
    string(REGEX REPLACE "/+$" "" _prefix "${CMAKE_INSTALL_PREFIX}")
    foreach(_folder IN LISTS _folders)
      if(NOT IS_ABSOLUTE "${_folder}")
        set(_folder "${_prefix}/${_folder}")
      endif()
      # The folder and each above it that does not exist yet, the prefix included.
      while(NOT _folder MATCHES "^/?$" AND NOT EXISTS "$ENV{DESTDIR}${_folder}")
        file(APPEND "$ENV{CALVORIN_INSTALL_FOLDERS}" "$ENV{DESTDIR}${_folder}\n")
        get_filename_component(_folder "${_folder}" DIRECTORY)
      endwhile()
    endforeach()
  endif()
]])

install(TARGETS calvorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CALVORIN_BUILT_HELP_PAGES} ${_data}/installed
        DESTINATION ${CMAKE_INSTALL_DATADIR}/calvorin)
install(FILES ${_made}/${CALVORIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_made}/${CALVORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_made}/calvorin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(language ${CALVORIN_LANGUAGES})
  install(FILES ${_made}/man/${language}/calvorin.6.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man6)
endforeach()
# The folder is named for the package (calvorin), not the project as GNUInstallDirs' DOCDIR.
install(FILES ${_made}/copyright ${_made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/calvorin)
# The catalogs go after the folders are noted, so that uninstall removes the folders they made.
foreach(language ${CALVORIN_LANGUAGES})
  install(FILES ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/calvorin.mo
          DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icon${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${CALVORIN_APP_ID}.png)
endforeach()

# All that the lines above lay out and the build makes: `make install` and `make package` build
# this first, so that an install never stops on a file not built yet.
add_custom_target(calvorin_installable)
add_dependencies(calvorin_installable calvorin calvorin_data calvorin_man_pages calvorin_catalogs)

# `make package`: a Debian package of the same files under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calvorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CALVORIN_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hexagonal puzzle game: three or more in a row vanish")
# Lines of at most 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION [=[
Place coloured tiles on a hexagonal field of 61 cells, one piece at a time.
A straight run of three or more tiles of one colour vanishes and scores; the
game ends when the field is full.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Depends from the libraries the program links, with their versions, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "x-www-browser | xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
