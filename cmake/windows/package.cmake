# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the portable folder NAME/ in BINARY (calvorin.exe stripped, the help pages, the
# catalogs, the licences, README.txt), zips it, and makes the installer from the same files.
set(folder ${BINARY}/${NAME})
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${STRIP} -o ${folder}/calvorin.exe ${EXE} COMMAND_ERROR_IS_FATAL ANY)
file(COPY ${HELP} DESTINATION ${folder})
file(COPY ${BINARY}/windows/README.txt DESTINATION ${folder})
# The game's own licence, named as Windows opens it with a double click.
configure_file(${SOURCE}/LICENSE ${folder}/LICENSE.txt COPYONLY)
foreach(language ${LANGUAGES})
  file(COPY ${BINARY}/locale/${language}/LC_MESSAGES/calvorin.mo
       DESTINATION ${folder}/locale/${language}/LC_MESSAGES)
endforeach()
# The licences of what is linked in, from the source packages' own files (googletest, which
# only the tests link, stays out).
file(COPY ${DEPS}/licenses/ DESTINATION ${folder}/licenses
     PATTERN key.txt EXCLUDE)
file(REMOVE ${BINARY}/${NAME}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${NAME}.zip --format=zip ${NAME}
                WORKING_DIRECTORY ${BINARY} COMMAND_ERROR_IS_FATAL ANY)
file(TO_NATIVE_PATH "${folder}" native)
# The installer speaks every language of the catalogs, picked from the system's.
find_program(MSGCAT msgcat REQUIRED)
execute_process(COMMAND ${CMAKE_COMMAND} -DWORDS=${SOURCE}/cmake/windows/installer_words.txt
                -DPO=${SOURCE}/po "-DLANGUAGES=${LANGUAGES}" -DMSGCAT=${MSGCAT}
                -DOUT=${BINARY}/windows/installer_words.nsh -P ${SOURCE}/cmake/windows/words.cmake
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION}
                -DSOURCE=${folder} -DOUTFILE=${BINARY}/${NAME}-setup.exe -DICON=${ICO}
                -DMARKER=${SOURCE}/cmake/windows/installed
                -DWORDS=${BINARY}/windows/installer_words.nsh ${SOURCE}/cmake/windows/installer.nsi
                COMMAND_ERROR_IS_FATAL ANY)
