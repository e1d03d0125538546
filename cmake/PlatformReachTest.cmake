# Runs the platform-reach check over its fixtures: each planted reach outside app/ is named by file and
# line, a file on the waiting list is not, and one on the list that no longer reaches is.
#   cmake -DSCRIPT=<PlatformReach.cmake> -DFIXTURES=<folder> -P PlatformReachTest.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckReports.cmake)

set(expected
  "look/Reach.cpp:4"
  "look/Reach.cpp:5"
  "look/Reach.cpp:6"
  "look/Using.cpp:3"
  "look/Gone.cpp no longer")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURES}/platform-reach
                        "-DWAITING=look/Waiting.cpp;look/Gone.cpp" -P ${SCRIPT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
string(REPLACE "\\" "/" output "${output}")
string(REPLACE ";" "," output "${output}")
string(REPLACE "\n" ";" raw "${output}")
set(found "")
foreach(line ${raw})
  if(line MATCHES "^([^:]+:[0-9]+): reaches the installed platform")
    list(APPEND found "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^:]+): no longer reaches")
    list(APPEND found "${CMAKE_MATCH_1} no longer")
  endif()
endforeach()

set(failures "")
quorvane_compare_reports("${result}" "${expected}" "${found}" failures)
if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "the platform-reach check misjudged its fixtures:\n  ${failures}")
endif()
