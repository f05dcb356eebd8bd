# Replays one level's solution: the run must end cleanly and its last line
# must be the "show game" line of that level, won, with no tank lost: five tanks
# or more, as a solution may take an extra tank on the way.
if(NOT EXISTS ${SCRIPT})
  message(FATAL_ERROR "level ${LEVEL} has no solution: ${SCRIPT} is missing")
endif()
execute_process(COMMAND ${SIM} ${SCRIPT} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gravelorn-sim exited ${rc}: ${err}")
endif()
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
if(NOT last MATCHES "^game ingame=1 level=${LEVEL} lives=([5-9]|[1-9][0-9]+) time=-?[0-9]+ limit=[0-9]+ won=1 ")
  message(FATAL_ERROR "level ${LEVEL} not won without losing a tank; the run ends with:\n${last}")
endif()
