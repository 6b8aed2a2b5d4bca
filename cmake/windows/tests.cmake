# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program end to end, under Wine and a private Xvfb, beside the Linux program of
# the native tree (CALVORIN_HOST_BUILD: its calvorin, and its calvorin-xwait that watches the
# screen). Each test copies a Wine prefix made once in the tree and plays in its own copy.
# What the program carries: Windows' own DLLs only, the manifest, the version, the icon.
add_test(NAME windows.resources COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/windows/resources.sh
         ${CMAKE_BINARY_DIR}/${CALVORIN_WIN64_NAME}/calvorin.exe ${CALVORIN_ICO} ${PROJECT_VERSION}
         ${CMAKE_SOURCE_DIR}/assets)
set_tests_properties(windows.resources PROPERTIES LABELS windows TIMEOUT 60)
# The same commit built again in another folder gives the same program, zip and installer.
add_test(NAME windows.reproducible COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/windows/reproducible.sh
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${CALVORIN_WIN64_DEPS} ${CALVORIN_HOST_ASSETGEN}
         ${CALVORIN_WIN64_NAME})
set_tests_properties(windows.reproducible PROPERTIES LABELS windows TIMEOUT 1200 PROCESSORS 4
  ENVIRONMENT JOBS=4)
# The source archive, unpacked elsewhere, builds `make windows` from itself.
add_test(NAME windows.source_archive COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/windows/source_archive.sh
         ${CALVORIN_SOURCE_ARCHIVE} ${CMAKE_BINARY_DIR} ${CALVORIN_WIN64_NAME})
set_tests_properties(windows.source_archive PROPERTIES LABELS windows TIMEOUT 1800 PROCESSORS 4
  ENVIRONMENT JOBS=4)
# Every library archive the program is linked with has its licence in the zip's licenses\ and
# is named in its README.txt.
add_test(NAME windows.licences COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check_copyright.sh windows
         ${CMAKE_BINARY_DIR}/CMakeFiles/calvorin.dir ${CMAKE_BINARY_DIR}/${CALVORIN_WIN64_NAME}
         ${CALVORIN_WIN64_DEPS})
set_tests_properties(windows.licences PROPERTIES LABELS windows TIMEOUT 60)

set(CALVORIN_HOST_BUILD "" CACHE PATH "A native tree of this source, for the end-to-end tests")
set(_linux ${CALVORIN_HOST_BUILD}/calvorin)
set(_xwait ${CALVORIN_HOST_BUILD}/tests/calvorin-xwait)
if(NOT EXISTS ${_linux} OR NOT EXISTS ${_xwait})
  message(STATUS "No native calvorin and calvorin-xwait in CALVORIN_HOST_BUILD: "
                 "the Windows end-to-end tests are left out")
  return()
endif()
set(_e2e ${CMAKE_SOURCE_DIR}/tests/e2e/windows)
set(_run ${CMAKE_SOURCE_DIR}/tools/wine-run.sh)
set(_template ${CMAKE_BINARY_DIR}/wineprefix-e2e)
set(_assets ${CMAKE_SOURCE_DIR}/assets)
set(_env "DBUS_SESSION_BUS_ADDRESS=disabled:")

add_test(NAME windows.help COMMAND bash ${_e2e}/help.sh ${CALVORIN_WIN64_ZIP} ${_run} ${_template}
         ${PROJECT_VERSION})
add_test(NAME windows.screens COMMAND bash ${_e2e}/screens.sh ${CALVORIN_WIN64_ZIP} ${_run}
         ${_template} ${_xwait} ${_assets} ${CALVORIN_HOST_BUILD})
set(_tests windows.help windows.screens)
foreach(wm none openbox)
  add_test(NAME windows.portable.${wm} COMMAND bash ${_e2e}/portable.sh ${CALVORIN_WIN64_ZIP}
           ${_run} ${_template} ${_xwait} ${_assets} ${_linux} ${wm})
  add_test(NAME windows.end_session.${wm} COMMAND bash ${_e2e}/end_session.sh ${CALVORIN_WIN64_ZIP}
           ${_run} ${_template} ${_xwait} ${_assets} ${wm})
  add_test(NAME windows.installer.${wm} COMMAND bash ${_e2e}/installer.sh ${CALVORIN_WIN64_SETUP}
           ${_run} ${_template} ${_xwait} ${_assets} ${wm} $<TARGET_FILE:calvorin-lock-holder>)
  list(APPEND _tests windows.portable.${wm} windows.end_session.${wm} windows.installer.${wm})
endforeach()
set_tests_properties(${_tests} PROPERTIES ENVIRONMENT "${_env}" LABELS "e2e;windows"
  TIMEOUT 300 PROCESSORS 2)
