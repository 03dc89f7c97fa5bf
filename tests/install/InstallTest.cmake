# Installs the build into a fresh prefix and runs the installed programs from another folder: they
# must find their catalogue, weapon sprites, BMP module and demo model; the desktop entry must be valid.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/vesmer-cli share/vesmer/vesmer.ini share/vesmer/demo/demo.txt share/applications/vesmer.desktop
          share/mime/packages/vesmer.xml share/icons/hicolor/scalable/apps/vesmer.svg
          share/icons/hicolor/64x64/apps/vesmer.png)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB sprites "${PREFIX}/share/vesmer/Weapons/*.tga")
if(NOT sprites)
  message(FATAL_ERROR "no weapon sprites installed")
endif()

set(elsewhere "${PREFIX}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")
execute_process(COMMAND "${PREFIX}/bin/vesmer-cli" check "${PREFIX}/share/vesmer/demo/demo.txt"
                WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "OK")
  message(FATAL_ERROR "the installed vesmer-cli check failed (${rc}): ${out}${err}")
endif()
# The catalogue's animation kinds are known only when the installed catalogue was found.
execute_process(COMMAND "${PREFIX}/bin/vesmer-cli" render "${PREFIX}/share/vesmer/demo/demo.txt" --animation Walk
                        --out walk.png WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed vesmer-cli did not find its catalogue (${rc}): ${err}")
endif()
# A 2 x 2 BMP background needs the module from <prefix>/lib/vesmer.
if(EXISTS "${PREFIX}/lib/vesmer")
  execute_process(COMMAND python3 -c "import struct,sys;w=h=2;row=b'\\x10\\x20\\x30'*w+b'\\0\\0';d=row*h;sys.stdout.buffer.write(b'BM'+struct.pack('<IHHI',54+len(d),0,0,54)+struct.pack('<IiiHHIIiiII',40,w,h,1,24,0,len(d),2835,2835,0,0)+d)"
                  OUTPUT_FILE "${elsewhere}/bg.bmp")
  execute_process(COMMAND "${PREFIX}/bin/vesmer-cli" render "${PREFIX}/share/vesmer/demo/demo.txt" --out out.png
                          --background bg.bmp WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed vesmer-cli could not read a BMP background (${rc}): ${err}")
  endif()
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${PREFIX}/share/applications/vesmer.desktop" RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
  endif()
endif()
