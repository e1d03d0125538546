# The composition root alone reaches the installed platform: app/ takes it from platform::current() and
# hands each object the clock, workspace, domain or paths it uses, so that every layer above platform/ can
# be made on whatever a test gives it. platform/ itself, the tests (which install fakes), the simulated
# Mac, the benchmarks and the fuzz targets stand outside the layers and may reach it.
#
# Included by the project, this file defines quorvane_platform_reach(), which adds the check as a test.
# Run as a script, it is the check itself:
#   cmake -DROOT=<tree> -P PlatformReach.cmake
# prints one `<file>:<line>: <directive>` line per reach outside the allowed folders and fails if there is
# any; it also fails when a file on the waiting list below no longer reaches the platform, so the list
# only shrinks.

set(QUORVANE_PLATFORM_REACH_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# The folders that may reach the installed platform.
set(quorvane_platform_reach_allowed app platform tests sim bench fuzz)

# Files that still reach it until what they read is handed to them; none left.
set(quorvane_platform_reach_waiting "")

set(quorvane_platform_reach_pattern "platform::(current|installed)[ \t]*\\(")

function(quorvane_platform_reach)
  add_test(NAME PlatformReach.OnlyTheShellReachesTheInstalledPlatform
           COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${QUORVANE_PLATFORM_REACH_SCRIPT})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
  if(NOT DEFINED ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<tree> -P PlatformReach.cmake")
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
  foreach(source ${sources})
    file(RELATIVE_PATH name ${ROOT} ${source})
    file(STRINGS ${source} lines REGEX "${quorvane_platform_reach_pattern}")
    if(NOT lines)
      continue()
    endif()
    list(APPEND reaching ${name})
    if(name IN_LIST quorvane_platform_reach_waiting)
      continue()
    endif()
    # The line numbers, for the message: file(STRINGS) gives the lines without them.
    file(STRINGS ${source} all)
    set(number 0)
    foreach(line IN LISTS all)
      math(EXPR number "${number} + 1")
      if(line MATCHES "${quorvane_platform_reach_pattern}")
        string(STRIP "${line}" line)
        message("${name}:${number}: reaches the installed platform, which only app/ may: ${line}")
        math(EXPR failures "${failures} + 1")
      endif()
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
