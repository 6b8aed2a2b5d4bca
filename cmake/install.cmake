# What `make install` and the Debian package lay out: the program, its help page and the
# marker that tells it it was installed, the menu entry, the icons, the software-centre
# metadata and the manual page. Paths follow GNUInstallDirs, so PREFIX and DESTDIR apply.
set(CALVORIN_APP_ID "example.calvorin.Calvorin")  # under the reserved .example domain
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
add_custom_target(calvorin_data ALL DEPENDS ${_translated})
configure_file(${_data}/calvorin.6.in ${_made}/calvorin.6 @ONLY)
# The manual page in every language of po/: po4a lays each po/man/LL.po over the English page.
# A text not translated yet stays English there; the test man.pages says so.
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
  list(APPEND _pages ${_page})
endforeach()
add_custom_target(calvorin_man_pages ALL DEPENDS ${_pages})

# The folders `make install` makes, noted before it makes them in the file it names in
# CALVORIN_INSTALL_FOLDERS, DESTDIR included: `make uninstall` removes those left empty. A
# package build notes nothing.
set(_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/calvorin
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_MANDIR}/man6)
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
install(FILES ${CMAKE_SOURCE_DIR}/help.htm ${CALVORIN_HELP_PAGES} ${_data}/installed
        DESTINATION ${CMAKE_INSTALL_DATADIR}/calvorin)
install(FILES ${_made}/${CALVORIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_made}/${CALVORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_made}/calvorin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(language ${CALVORIN_LANGUAGES})
  install(FILES ${_made}/man/${language}/calvorin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man6)
endforeach()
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

# `make package`: a Debian package of the same files under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calvorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Calvorin developers <calvorin@calvorin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hexagonal puzzle game: three or more in a row vanish")
set(CPACK_PACKAGE_DESCRIPTION
    "Place coloured tiles on a hexagonal field of 61 cells, one piece at a time. A straight run of three or more tiles of one colour vanishes and scores; the game ends when the field is full.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-ttf-2.0-0, libx11-6")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "x-www-browser | xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
