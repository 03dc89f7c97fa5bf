# Pillow (python3-pil) writes the pictures the converter's tests convert and judges what comes out.
# The first Python that has it: the system's, where a private Python earlier on the PATH lacks it.
# Without one the tests still build and fail saying what is missing.
function(vesmer_use_pillow target)
  set(pillow "")
  foreach(candidate /usr/bin/python3 ${Python3_EXECUTABLE} python3)
    execute_process(COMMAND ${candidate} -c "import PIL" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed EQUAL 0)
      set(pillow ${candidate})
      break()
    endif()
  endforeach()
  if(pillow STREQUAL "")
    message(WARNING "No Python with Pillow (python3-pil): ${target} will fail")
  endif()
  target_compile_definitions(${target} PRIVATE VESMER_PILLOW_PYTHON="${pillow}"
                             VESMER_PICTURES_SCRIPT="${CMAKE_SOURCE_DIR}/tests/support/pictures.py")
endfunction()
