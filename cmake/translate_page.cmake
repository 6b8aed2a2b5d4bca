# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page in one language: po4a lays PO over the English MASTER, then the version is
# filled in (the translations keep the placeholder, so a new version changes no catalog).
# cmake -DPO4A=po4a-translate -DMASTER=... -DPO=... -DOUT=... -DVERSION=... -P translate_page.cmake
execute_process(
  COMMAND ${PO4A} --format man --master ${MASTER} --master-charset UTF-8 --po ${PO}
          --localized ${OUT}.in --localized-charset UTF-8 --keep 0
  RESULT_VARIABLE _result OUTPUT_VARIABLE _said ERROR_VARIABLE _said)
# Said only when it failed: po4a-translate also says on every run that it is deprecated.
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "po4a-translate failed for ${PO}:\n${_said}")
endif()
set(PROJECT_VERSION ${VERSION})
configure_file(${OUT}.in ${OUT} @ONLY)
