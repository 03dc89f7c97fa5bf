# Runs the layer check as if the INI layer included the window's header: the check must fail and name
# exactly that include, the platform library and the window's library it does not link.
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${GRAPH} --pretend-include src/platform/IniFile.cpp:ui/vesmeru.h
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the check should fail with status 1, not ${status}")
endif()
# Without the window (VESMER_GUI=OFF) its header is part of no library: the include fails all the same.
set(expected "src/platform/IniFile.cpp:\\(pretended\\): #include \"ui/vesmeru.h\": "
             "(vesmer_platform does not link vesmer_ui|src/ui is part of no library in this build)")
string(CONCAT expected ${expected})
if(NOT out MATCHES "${expected}")
  message(FATAL_ERROR "the check does not name the upward include")
endif()
if(NOT out MATCHES "check-layers: 1 include\\(s\\)")
  message(FATAL_ERROR "the check should find that one include and nothing else")
endif()
