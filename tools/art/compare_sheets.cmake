# Regenerates the sheets into OUT and fails when any of them differs from the committed file.
# cmake -DPYTHON=... -DTOOLS=tools/art -DSHEETS=resources/bitmaps -DOUT=dir -P compare_sheets.cmake
foreach(var PYTHON TOOLS SHEETS OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare_sheets.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
execute_process(
  COMMAND "${PYTHON}" -B "${TOOLS}/make_sheets.py" "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_sheets.py failed (${rc}):\n${out}${err}")
endif()

set(differ "")
foreach(name SPRITES_BMP OTHER_BMP TEXTS_BMP MAINMENU_BMP SKINS_BMP)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${SHEETS}/${name}.bmp" "${OUT}/${name}.bmp"
    RESULT_VARIABLE same OUTPUT_QUIET ERROR_QUIET)
  if(NOT same EQUAL 0)
    list(APPEND differ "${name}.bmp")
  endif()
endforeach()

if(differ)
  list(JOIN differ ", " differ)
  message(FATAL_ERROR "Regenerated sheets differ from the committed ones: ${differ}.\n"
    "Regenerate with: /usr/bin/python3 tools/art/make_sheets.py resources/bitmaps")
endif()
message(STATUS "all five sheets regenerate byte for byte")
