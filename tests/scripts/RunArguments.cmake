# Runs SCRIPT (scripts/run) dry from a model's folder below WORK, by a relative path as a user types
# "../vesmer/scripts/run walk.txt" there, and checks the editor's command line it would run.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/models)
file(RELATIVE_PATH script ${WORK}/models ${SCRIPT})

function(expect_command_line expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VESMER_RUN_DRY=1 bash ${script} ${ARGN}
                  WORKING_DIRECTORY ${WORK}/models RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE ";" "\n" expected "${expected}")
  if(NOT status EQUAL 0 OR NOT out STREQUAL "${expected}\n")
    message(FATAL_ERROR "${script} ${ARGN} (status ${status}) would run\n${out}\ninstead of\n${expected}\n${err}")
  endif()
endfunction()

set(here ${WORK}/models)
expect_command_line("build/bin/vesmer;${here}/walk.txt" walk.txt)
expect_command_line(
  "build/bin/vesmer;${here}/walk.txt;--catalogue;${here}/en.ini;--catalogue=${here}/../fr.ini;/elsewhere/x.txt"
  walk.txt --catalogue en.ini --catalogue=../fr.ini /elsewhere/x.txt)
# After "--" a name may start with "-".
expect_command_line("build/bin/vesmer;--;${here}/-odd.txt" -- -odd.txt)
# No model named: the demo model, in the repository.
expect_command_line("build/bin/vesmer;data/demo/demo.txt")
file(REMOVE_RECURSE ${WORK})
