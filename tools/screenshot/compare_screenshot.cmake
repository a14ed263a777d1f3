# Makes a fresh screenshot and fails when it differs from the committed one.
execute_process(COMMAND ${TOOL} ${FRESH} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "tarnwick-screenshot failed (${made})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FRESH} ${COMMITTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "docs/screenshot.png no longer shows what the program draws (see ${FRESH}); "
                      "run scripts/screenshot.sh and commit the new picture")
endif()
