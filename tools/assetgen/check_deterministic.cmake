# SPDX-License-Identifier: GPL-3.0-or-later
# Same source, same bytes. Three steps, chosen by STEP:
#   runs      runs the generator twice into WORK/a and WORK/b; every file must agree.
#   clips     the clips of run a must equal the committed ones in ASSETS, byte for byte.
#   icons     likewise the desktop icons (PNG).
#   pictures  the pictures of run a must equal the committed ones, but only when this machine's
#             font stack (SDL_ttf, FreeType, HarfBuzz, the DejaVu faces: WORK/a/FONTSTACK) is
#             the one that made ASSETS (ASSETS/FONTSTACK). Another FreeType may hint a glyph a
#             shade apart, which is no fault of ours; then the step prints SKIPPED and why.
# So art that was changed but not regenerated fails, here and on any machine like ours.
# Variables: STEP, GEN (the generator, for runs), WORK (a scratch folder), ASSETS.

function(compare_kind pattern)
  file(GLOB made RELATIVE ${WORK}/a ${WORK}/a/${pattern})
  file(GLOB committed RELATIVE ${ASSETS} ${ASSETS}/${pattern})
  list(SORT made)
  list(SORT committed)
  if(NOT made STREQUAL committed)
    message(FATAL_ERROR "generated ${pattern} differ from assets/ (run `make assets`):\n"
                        "  made: ${made}\n  committed: ${committed}")
  endif()
  set(failed "")
  foreach(name IN LISTS made)
    file(SHA256 ${WORK}/a/${name} a)
    file(SHA256 ${ASSETS}/${name} b)
    if(NOT a STREQUAL b)
      list(APPEND failed ${name})
    endif()
  endforeach()
  if(failed)
    message(FATAL_ERROR "not byte-identical to a fresh run (run `make assets`):\n  ${failed}")
  endif()
  list(LENGTH made count)
  message("${count} ${pattern} equal to the committed ones")
endfunction()

if(STEP STREQUAL "runs")
  file(REMOVE_RECURSE ${WORK})
  # Both runs at once (the commands of one execute_process run side by side).
  execute_process(COMMAND ${GEN} ${WORK}/a COMMAND ${GEN} ${WORK}/b RESULTS_VARIABLE rcs)
  if(NOT rcs STREQUAL "0;0")
    message(FATAL_ERROR "the generator failed: exit codes ${rcs}")
  endif()
  file(GLOB made RELATIVE ${WORK}/a ${WORK}/a/*)
  file(GLOB again RELATIVE ${WORK}/b ${WORK}/b/*)
  if(NOT made STREQUAL again)
    message(FATAL_ERROR "the two runs made different files:\n  ${made}\n  ${again}")
  endif()
  set(failed "")
  foreach(name IN LISTS made)
    file(SHA256 ${WORK}/a/${name} a)
    file(SHA256 ${WORK}/b/${name} b)
    if(NOT a STREQUAL b)
      list(APPEND failed ${name})
    endif()
  endforeach()
  if(failed)
    message(FATAL_ERROR "two runs of the generator disagree on:\n  ${failed}")
  endif()
  list(LENGTH made count)
  message("two runs agree on all ${count} files")
elseif(STEP STREQUAL "clips")
  compare_kind(*.wav)
elseif(STEP STREQUAL "icons")
  # The desktop icons have no lettering, so they must match on any font stack.
  compare_kind(*.png)
elseif(STEP STREQUAL "pictures")
  file(READ ${WORK}/a/FONTSTACK here)
  set(there "(none)")
  if(EXISTS ${ASSETS}/FONTSTACK)
    file(READ ${ASSETS}/FONTSTACK there)
  endif()
  if(NOT here STREQUAL there)
    message("SKIPPED: this machine's font stack is not the one that made assets/, so the "
            "pictures were only checked to agree between two runs.\n"
            "here:\n${here}\nassets/FONTSTACK:\n${there}")
    return()
  endif()
  compare_kind(*.bmp)
else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
