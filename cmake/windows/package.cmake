# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the portable folder NAME/ in BINARY (calvorin.exe and calvorin.com stripped, the help pages, the
# catalogs, the licences, README.txt), zips it, and makes the installer from the same files.
# Every time stamp is SOURCE_DATE_EPOCH (from the environment, else the file of that name in
# a tree unpacked from the source archive, else the last commit's time):
# the program's PE header, the files in the zip and in the installer, so that two builds of a
# commit give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
elseif(EXISTS ${SOURCE}/SOURCE_DATE_EPOCH)
  # A tree unpacked from the source archive, which notes its commit's time.
  file(STRINGS ${SOURCE}/SOURCE_DATE_EPOCH epoch LIMIT_COUNT 1)
else()
  execute_process(COMMAND git -C ${SOURCE} log -1 --format=%ct OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no SOURCE_DATE_EPOCH and no commit in ${SOURCE} to take the time from")
endif()
# Noted for the test that builds the same again elsewhere.
file(WRITE ${BINARY}/windows/epoch "${epoch}\n")
set(folder ${BINARY}/${NAME})
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
# strip writes SOURCE_DATE_EPOCH into the PE header.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
                ${STRIP} -o ${folder}/calvorin.exe ${EXE} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
                ${STRIP} -o ${folder}/calvorin.com ${COM} COMMAND_ERROR_IS_FATAL ANY)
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
# One mode for each kind of file, whatever the checkout or the umask made (the zip keeps it).
execute_process(COMMAND find ${folder} -type d -exec chmod 755 {} + COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find ${folder} -type f -exec chmod 644 {} + COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND chmod 755 ${folder}/calvorin.exe ${folder}/calvorin.com
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find ${folder} -exec touch -h -d @${epoch} {} + COMMAND_ERROR_IS_FATAL ANY)
# The entries in one order, with the times alone (no owners, no extra fields), in UTC.
file(REMOVE ${BINARY}/${NAME}.zip)
execute_process(COMMAND sh -c "find '${NAME}' | LC_ALL=C sort | TZ=UTC zip -q -X -@ '${NAME}.zip'"
                WORKING_DIRECTORY ${BINARY} COMMAND_ERROR_IS_FATAL ANY)
# The installer speaks every language of the catalogs, picked from the system's.
find_program(MSGCAT msgcat REQUIRED)
execute_process(COMMAND ${CMAKE_COMMAND} -DWORDS=${SOURCE}/cmake/windows/installer_words.txt
                -DPO=${SOURCE}/po "-DLANGUAGES=${LANGUAGES}" -DMSGCAT=${MSGCAT}
                -DOUT=${BINARY}/windows/installer_words.nsh -P ${SOURCE}/cmake/windows/words.cmake
                COMMAND_ERROR_IS_FATAL ANY)
# The installed copy's marker, with the same time as the rest.
file(COPY ${SOURCE}/cmake/windows/installed DESTINATION ${BINARY}/windows/marker)
execute_process(COMMAND touch -d @${epoch} ${BINARY}/windows/marker/installed)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
                ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION}
                -DSOURCE=${folder} -DOUTFILE=${BINARY}/${NAME}-setup.exe -DICON=${ICO}
                -DMARKER=${BINARY}/windows/marker/installed
                -DWORDS=${BINARY}/windows/installer_words.nsh ${SOURCE}/cmake/windows/installer.nsi
                COMMAND_ERROR_IS_FATAL ANY)
