# Redraws the icons into OUT and fails when the result differs from the committed icons: a file
# that differs, one the generator no longer draws, or one that was never committed.
# cmake -DPYTHON=/usr/bin/python3 -DTOOL=tools/art/make_icons.py -DICONS=data/icons -DOUT=dir
#       -P compare_icons.cmake
cmake_minimum_required(VERSION 3.20)
foreach(var PYTHON TOOL ICONS OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare_icons.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${PYTHON}" -B "${TOOL}" "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_icons.py failed (${rc}):\n${out}${err}")
endif()

file(GLOB_RECURSE drawn RELATIVE "${OUT}" "${OUT}/*")
file(GLOB_RECURSE committed RELATIVE "${ICONS}" "${ICONS}/*")
list(SORT drawn)
list(SORT committed)
if(NOT drawn)
  message(FATAL_ERROR "make_icons.py wrote nothing into ${OUT}")
endif()

set(faults "")
foreach(f ${drawn})
  if(NOT f IN_LIST committed)
    list(APPEND faults "not committed: ${f}")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${ICONS}/${f}" "${OUT}/${f}"
    RESULT_VARIABLE same OUTPUT_QUIET ERROR_QUIET)
  if(NOT same EQUAL 0)
    list(APPEND faults "differs: ${f}")
  endif()
endforeach()
foreach(f ${committed})
  if(NOT f IN_LIST drawn)
    list(APPEND faults "no longer drawn: ${f}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "The committed icons are not what make_icons.py draws:\n  ${faults}\n"
    "Redraw them with: /usr/bin/python3 tools/art/make_icons.py data/icons")
endif()
list(LENGTH drawn count)
message(STATUS "all ${count} icons redraw byte for byte")
