# Runs the include wall over its fixtures: a tree of planted includes fails, naming each of them by file
# and line with the reason and nothing else; a tree of includes that stay inside the roots (and of text that
# only looks like an include) passes.
#   cmake -DSCRIPT=<IncludeWall.cmake> -DFIXTURES=<folder> -P IncludeWallTest.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckReports.cmake)

set(expected
  "editor/Planted.cpp:2 climbs"
  "editor/Planted.cpp:4 climbs"
  "editor/Planted.cpp:5 climbs"
  "editor/Planted.cpp:6 climbs"
  "editor/Planted.cpp:8 climbs"
  "editor/Planted.h:2 absolute"
  "editor/Planted.h:4 unnamed"
  "editor/Planted.h:5 unnamed"
  "editor/Spellings.cpp:1 climbs"
  "editor/Spellings.cpp:2 climbs"
  "editor/Spellings.cpp:3 climbs"
  "editor/Spellings.cpp:4 climbs"
  "editor/Spellings.cpp:5 climbs"
  "engine/Brackets.cpp:2 climbs"
  "engine/Backslash.cpp:2 climbs"
  "engine/deep/Planted.hpp:2 climbs"
  "engine/deep/Planted.hpp:3 climbs"
  "engine/deep/Planted.hpp:4 absolute")

function(run_wall tree out_result out_lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURES}/${tree} -P ${SCRIPT} editor engine
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # A printed directive may end in `\`, which would join two lines once they are a list.
  string(REPLACE "\\" "/" output "${output}")
  string(REPLACE "\n" ";" raw "${output}")
  set(found "")
  foreach(line ${raw})
    if(line MATCHES "^([^:]+:[0-9?]+): (.*)$")
      set(place ${CMAKE_MATCH_1})
      set(reason "${CMAKE_MATCH_2}")
      if(reason MATCHES "^include climbs")
        list(APPEND found "${place} climbs")
      elseif(reason MATCHES "^include names an absolute path")
        list(APPEND found "${place} absolute")
      elseif(reason MATCHES "^include must name")
        list(APPEND found "${place} unnamed")
      else()
        list(APPEND found "${place} ${reason}")
      endif()
    endif()
  endforeach()
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_lines} "${found}" PARENT_SCOPE)
  message("${tree}:\n${output}")
endfunction()

set(failures "")
run_wall(planted result found)
quorvane_compare_reports("${result}" "${expected}" "${found}" failures)

run_wall(clean result found)
if(NOT result EQUAL 0)
  list(APPEND failures "the clean tree failed")
endif()
foreach(entry ${found})
  list(APPEND failures "reported in the clean tree: ${entry}")
endforeach()

if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "the include wall misjudged its fixtures:\n  ${failures}")
endif()
