# Installs a build tree under a scratch DESTDIR and checks the result.
#
# cmake -DBUILD_DIR=build -DDESTDIR=dir -DPREFIX=/usr/local -DEXPECTED="/abs/a|/abs/b"
#       [-DCONFIG=cfg] [-DGAME_BUILT=build/gravelorn -DGAME_INSTALLED=/usr/local/bin/gravelorn]
#       [-DAPPSTREAMCLI=appstreamcli] -P check_install.cmake
#
# EXPECTED holds the installed paths (before DESTDIR) that must exist. GAME_BUILT names the
# game's executable in the build tree when the project has one: if it has been built, the whole
# tree is installed and the executable must be at GAME_INSTALLED; if not, only the data
# component is installed and checked.
cmake_minimum_required(VERSION 3.20)
foreach(var BUILD_DIR DESTDIR PREFIX EXPECTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_install.cmake needs -D${var}=...")
  endif()
endforeach()

string(REPLACE "|" ";" expected "${EXPECTED}")
set(install_args --install "${BUILD_DIR}")
if(CONFIG)
  list(APPEND install_args --config "${CONFIG}")
endif()
if(DEFINED GAME_BUILT AND EXISTS "${GAME_BUILT}")
  list(APPEND expected "${GAME_INSTALLED}")
elseif(DEFINED GAME_BUILT)
  message(STATUS "the game has not been built (${GAME_BUILT}): checking the data files only")
  list(APPEND install_args --component data)
endif()

file(REMOVE_RECURSE "${DESTDIR}")
set(ENV{DESTDIR} "${DESTDIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" ${install_args}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake ${install_args} failed (${rc}):\n${out}${err}")
endif()

# Every expected file, not empty; every icon a PNG of the size its folder names.
set(faults "")
foreach(path ${expected})
  set(file "${DESTDIR}${path}")
  if(NOT EXISTS "${file}")
    list(APPEND faults "missing: ${path}")
    continue()
  endif()
  file(SIZE "${file}" size)
  if(size EQUAL 0)
    list(APPEND faults "empty: ${path}")
    continue()
  endif()
  if(path MATCHES "/icons/hicolor/([0-9]+)x([0-9]+)/apps/[^/]+\\.png$")
    set(want_w ${CMAKE_MATCH_1})
    set(want_h ${CMAKE_MATCH_2})
    file(READ "${file}" head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 32 8 w_hex)
    string(SUBSTRING "${head}" 40 8 h_hex)
    math(EXPR got_w "0x${w_hex}")
    math(EXPR got_h "0x${h_hex}")
    if(NOT signature STREQUAL "89504e470d0a1a0a")
      list(APPEND faults "not a PNG: ${path}")
    elseif(NOT (got_w EQUAL want_w AND got_h EQUAL want_h))
      list(APPEND faults "got ${got_w}x${got_h}, expected ${want_w}x${want_h}: ${path}")
    endif()
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " faults)
  file(GLOB_RECURSE installed RELATIVE "${DESTDIR}" "${DESTDIR}/*")
  list(JOIN installed "\n  " installed)
  message(FATAL_ERROR "install tree under ${DESTDIR} is incomplete:\n  ${faults}\n"
    "installed:\n  ${installed}")
endif()
list(LENGTH expected count)
message(STATUS "all ${count} expected files installed")

# The metadata's launchable must name the installed desktop entry, and so on.
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net --explain "${DESTDIR}${PREFIX}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree failed (${rc}):\n${out}${err}")
  endif()
  message(STATUS "appstreamcli validate-tree passed")
else()
  message(STATUS "appstreamcli not found: the installed tree's metadata is not cross-checked")
endif()
