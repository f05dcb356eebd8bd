# The replay MIME type as a desktop reads it: shared-mime-info's own tool builds its
# database from the package file in a scratch folder, and the glob must be in it.
#
# cmake -DUPDATE_MIME_DATABASE=update-mime-database -DXML=data/gravelorn-replay.xml -DWORK=dir
#       -P check_mime.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/packages")
file(COPY "${XML}" DESTINATION "${WORK}/packages")
execute_process(COMMAND "${UPDATE_MIME_DATABASE}" "${WORK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# It warns about the folder not being searched by desktops; anything else is a fault in the file.
string(REGEX REPLACE "Note that [^\n]*\n([^\n]*\n)*" "" err "${err}")
if(NOT rc EQUAL 0 OR err MATCHES "[^ \t\n]")
  message(FATAL_ERROR "update-mime-database refused ${XML} (${rc}):\n${out}${err}")
endif()
file(READ "${WORK}/globs2" globs)
if(NOT globs MATCHES "application/x-gravelorn-replay:\\*\\.gravelorn-replay")
  message(FATAL_ERROR "no glob *.gravelorn-replay for application/x-gravelorn-replay in:\n${globs}")
endif()
file(READ "${WORK}/magic" magic HEX)
if(NOT magic MATCHES "6170706c69636174696f6e2f782d67726176656c6f726e2d7265706c6179")  # the type's name
  message(FATAL_ERROR "the replay type has no magic: a recording renamed would not be known")
endif()
