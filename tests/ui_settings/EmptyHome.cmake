# Runs PROGRAM with HOME at the empty folder HOME and without XDG_CONFIG_HOME; fails when the program
# fails or leaves anything in that folder.
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME HOME=${HOME} ${PROGRAM}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status}):\n${output}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true ${HOME}/* ${HOME}/.*)
if(left)
  list(JOIN left "\n  " files)
  message(FATAL_ERROR "${PROGRAM} wrote into the home folder:\n  ${files}")
endif()
file(REMOVE_RECURSE ${HOME})
