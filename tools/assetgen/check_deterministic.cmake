# Runs the generator twice into fresh folders and compares every file of both runs with each
# other and with the committed assets/, so art that was changed but not regenerated fails.
# Variables: GEN (the generator), WORK (a scratch folder), ASSETS (the committed folder).
file(REMOVE_RECURSE ${WORK})
foreach(run a b)
  execute_process(COMMAND ${GEN} ${WORK}/${run} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generator failed (${rc}) in run ${run}")
  endif()
endforeach()

file(GLOB made RELATIVE ${WORK}/a ${WORK}/a/*)
file(GLOB committed RELATIVE ${ASSETS} ${ASSETS}/*.bmp ${ASSETS}/*.wav)
list(SORT made)
list(SORT committed)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "generated files differ from assets/:\n  made: ${made}\n  committed: ${committed}")
endif()

set(failed "")
foreach(name IN LISTS made)
  foreach(other ${WORK}/b/${name} ${ASSETS}/${name})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/${name} ${other}
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      list(APPEND failed ${other})
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "not byte-identical to a fresh run (run `make assets`):\n  ${failed}")
endif()
file(REMOVE_RECURSE ${WORK})
