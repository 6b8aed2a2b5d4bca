# SPDX-License-Identifier: GPL-3.0-or-later
# Links the DejaVu faces of the labels and of the pictures' lettering into the program, so it
# draws text on systems that have no DejaVu installed; fonts-dejavu-core and -extra are needed
# at build time only. platform/text.cpp opens them from memory.
include(${CMAKE_CURRENT_LIST_DIR}/embed_files.cmake)
set(CALVORIN_FONT_FILES "")
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSerif-Bold.ttf DejaVuSans-BoldOblique.ttf)
  string(MAKE_C_IDENTIFIER ${face} var)
  # Files of the build machine, also in a cross build.
  find_file(CALVORIN_FONT_${var} ${face} PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT CALVORIN_FONT_${var})
    message(FATAL_ERROR "${face} not found in /usr/share/fonts/truetype/dejavu "
                        "(Debian packages fonts-dejavu-core and fonts-dejavu-extra; "
                        "`bash tools/deps.sh run` installs them)")
  endif()
  list(APPEND CALVORIN_FONT_FILES ${CALVORIN_FONT_${var}})
endforeach()
set(CALVORIN_FONT_OBJECT_SOURCE ${CMAKE_BINARY_DIR}/calvorin_fonts.S)
calvorin_embed_files(${CALVORIN_FONT_OBJECT_SOURCE} calvorin_font_table ${CALVORIN_FONT_FILES})
