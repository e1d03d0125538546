# The composition root alone reaches the installed platform: app/ takes it from platform::current() and
# hands each object the clock, workspace, domain or paths it uses, so that every layer above platform/ can
# be made on whatever a test gives it. platform/ itself, the tests (which install fakes), the simulated
# Mac, the benchmarks and the fuzz targets stand outside the layers and may reach it.
#
# Included by the project, this file defines quorvane_platform_reach(), which adds the check as a test.
# Run as a script, it is the check itself:
#   cmake -DROOT=<tree> [-DWAITING=<files>] -P PlatformReach.cmake
# prints one `<file>:<line>: <directive>` line per reach outside the allowed folders and fails if there is
# any; it also fails when a file on the waiting list below no longer reaches the platform, so the list
# only shrinks.

set(QUORVANE_PLATFORM_REACH_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# The folders that may reach the installed platform.
set(quorvane_platform_reach_allowed app platform tests sim bench fuzz)

# Files that still reach it until what they read is handed to them; none left.
set(quorvane_platform_reach_waiting "")

set(quorvane_platform_reach_pattern "platform[ \t]*::[ \t]*(current|installed)[ \t]*\\(")
# After `using namespace platform;` (or `using platform::current;`) a call needs no qualifier.
set(quorvane_platform_reach_using "using[ \t]+(namespace[ \t]+platform[ \t]*;|platform[ \t]*::[ \t]*(current|installed))")
set(quorvane_platform_reach_bare "(^|[^A-Za-z0-9_:.>])(current|installed)[ \t]*\\(")

function(quorvane_platform_reach)
  add_test(NAME PlatformReach.OnlyTheShellReachesTheInstalledPlatform
           COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${QUORVANE_PLATFORM_REACH_SCRIPT})
  add_test(NAME PlatformReach.NamesEveryPlantedReach
           COMMAND ${CMAKE_COMMAND} -DSCRIPT=${QUORVANE_PLATFORM_REACH_SCRIPT}
                   -DFIXTURES=${PROJECT_SOURCE_DIR}/cmake/fixtures
                   -P ${PROJECT_SOURCE_DIR}/cmake/PlatformReachTest.cmake)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
  if(NOT DEFINED ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<tree> [-DWAITING=<files>] -P PlatformReach.cmake")
  endif()
  # A tree of fixtures brings its own waiting list.
  if(DEFINED WAITING)
    set(quorvane_platform_reach_waiting ${WAITING})
  endif()
  file(GLOB lists LIST_DIRECTORIES false ${ROOT}/*/CMakeLists.txt)
  set(patterns "")
  foreach(list_file ${lists})
    get_filename_component(folder ${list_file} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    if(NOT folder IN_LIST quorvane_platform_reach_allowed)
      foreach(extension c cc cpp cxx h hh hpp hxx inl)
        list(APPEND patterns ${ROOT}/${folder}/*.${extension})
      endforeach()
    endif()
  endforeach()
  file(GLOB_RECURSE sources ${patterns})
  list(SORT sources)
  set(failures 0)
  set(reaching "")
  string(ASCII 1 semicolon)
  string(ASCII 2 backslash)
  string(ASCII 3 open)
  string(ASCII 4 close)
  foreach(source ${sources})
    file(RELATIVE_PATH name ${ROOT} ${source})
    file(READ ${source} content)
    set(reach_patterns "${quorvane_platform_reach_pattern}")
    if(content MATCHES "${quorvane_platform_reach_using}")
      list(APPEND reach_patterns "${quorvane_platform_reach_bare}")
    endif()
    set(reaches FALSE)
    foreach(pattern IN LISTS reach_patterns)
      if(content MATCHES "${pattern}")
        set(reaches TRUE)
      endif()
    endforeach()
    if(NOT reaches)
      continue()
    endif()
    list(APPEND reaching ${name})
    if(name IN_LIST quorvane_platform_reach_waiting)
      continue()
    endif()
    # The lines, numbered, exactly as they stand: file(STRINGS) splits a line at any byte that is not
    # ASCII, and a list splits at `;`, joins across `[`...`]` and escapes at `\`, so those characters
    # stand aside while the lines are counted.
    string(REPLACE ";" "${semicolon}" content "${content}")
    string(REPLACE "\\" "${backslash}" content "${content}")
    string(REPLACE "[" "${open}" content "${content}")
    string(REPLACE "]" "${close}" content "${content}")
    string(REPLACE "\n" ";" content "${content}")
    set(number 0)
    foreach(line IN LISTS content)
      math(EXPR number "${number} + 1")
      foreach(pattern IN LISTS reach_patterns)
        if(line MATCHES "${pattern}")
          string(REPLACE "${semicolon}" ";" line "${line}")
          string(REPLACE "${backslash}" "\\" line "${line}")
          string(REPLACE "${open}" "[" line "${line}")
          string(REPLACE "${close}" "]" line "${line}")
          string(STRIP "${line}" line)
          message("${name}:${number}: reaches the installed platform, which only app/ may: ${line}")
          math(EXPR failures "${failures} + 1")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  foreach(name ${quorvane_platform_reach_waiting})
    if(NOT name IN_LIST reaching)
      message("${name}: no longer reaches the installed platform; take it off the waiting list in "
              "cmake/PlatformReach.cmake")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "${failures} reach(es) of the installed platform outside app/")
  endif()
endif()
