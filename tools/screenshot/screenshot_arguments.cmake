# tarnwick-screenshot's arguments: --help prints the usage and makes no file; a name that begins
# with a dash, or a second name, is refused with status 2 and makes no file either.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} --help WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "^Usage: tarnwick-screenshot OUT.png\n")
  message(FATAL_ERROR "--help: status ${status}, output: ${out}")
endif()
foreach(arguments "-o" "--out=x.png" "-" "a.png;b.png")
  execute_process(COMMAND ${TOOL} ${arguments} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT err MATCHES "^Usage: tarnwick-screenshot")
    message(FATAL_ERROR "${arguments}: status ${status}, stderr: ${err}")
  endif()
endforeach()
file(GLOB made ${WORK}/* ${WORK}/.*)
if(made)
  message(FATAL_ERROR "files made: ${made}")
endif()
