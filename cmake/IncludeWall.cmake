# The include wall: each folder's library sees only the folders it may use, through its include root. An
# include that climbs with `..`, names an absolute path, or hides its name behind a macro would walk round
# that root and reach any folder of the tree, so every such include is refused before anything compiles.
#
# Included by the project, this file defines quorvane_include_wall(), which adds the check as a target
# that every compiled target of the project waits for. Run as a script, it is the check itself:
#   cmake -DROOT=<tree> [-DSTAMP=<file>] -P IncludeWall.cmake <folder>...
# scans every C/C++ source and header below each folder (relative to ROOT), prints one
# `<file>:<line>: <reason>: <directive>` line per refused include, and fails if there is any. On success
# it touches STAMP, so the build reruns it only when a source changes.

set(QUORVANE_INCLUDE_WALL_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# Every file the compiler could read as C or C++ below the folders.
function(quorvane_include_wall_sources out root)
  set(patterns "")
  foreach(folder ${ARGN})
    foreach(extension c cc cpp cxx c++ m mm h hh hpp hxx h++ inl ipp tpp)
      list(APPEND patterns ${root}/${folder}/*.${extension})
    endforeach()
  endforeach()
  set(sources "")
  if(patterns)
    if(CMAKE_SCRIPT_MODE_FILE)
      file(GLOB_RECURSE sources ${patterns})
    else()
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    endif()
  endif()
  list(SORT sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The reason an include line is refused, or nothing when it may stand.
function(quorvane_include_wall_reason out line)
  set(reason "")
  string(REGEX REPLACE "^[ \t]*(#|%:)[ \t]*[a-z_]+[ \t]*" "" rest "${line}")
  set(name "")
  set(named FALSE)
  # Each match is tested alone: a later MATCHES in the same condition would clear the first one's group.
  if(rest MATCHES "^\"([^\"]*)\"")
    set(named TRUE)
  elseif(rest MATCHES "^<([^>]*)>")
    set(named TRUE)
  endif()
  if(named)
    string(REPLACE "\\" "/" name "${CMAKE_MATCH_1}")
    if(name MATCHES "^/" OR name MATCHES "^[A-Za-z]:")
      set(reason "include names an absolute path")
    elseif("/${name}/" MATCHES "/\\.\\./")
      set(reason "include climbs out of its folder with '..'")
    endif()
  else()
    # A macro, or a name continued on the next line: what it reaches cannot be read here.
    set(reason "include must name its header in quotes or angle brackets on its own line")
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

set(quorvane_include_wall_directive "^[ \t]*(#|%:)[ \t]*(include|include_next|import)([^a-z_]|$)")
# Any line that may hold a directive, wherever it stands in the line.
set(quorvane_include_wall_anywhere "(#|%:)[ \t]*(include|include_next|import)")

# The line as the compiler reads its start: without a byte-order mark, which an editor may save before
# the first line, and without the block comments before the directive.
function(quorvane_include_wall_plain out line)
  string(ASCII 239 187 191 bom)
  string(REGEX REPLACE "^${bom}" "" line "${line}")
  while(line MATCHES "^[ \t]*/\\*(.*)$")
    string(FIND "${CMAKE_MATCH_1}" "*/" end)
    if(end EQUAL -1)
      break()
    endif()
    math(EXPR end "${end} + 2")
    string(SUBSTRING "${CMAKE_MATCH_1}" ${end} -1 line)
  endwhile()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# Reads a file line by line, exactly: CMake lists split at `;`, join across `[`...`]` and escape at `\`,
# so those characters stand aside as control characters while the lines are counted, and come back in
# what is judged and printed. Slower than file(STRINGS), so used only on a file that needs it.
function(quorvane_include_wall_exact root source)
  string(ASCII 1 semicolon)
  string(ASCII 2 backslash)
  string(ASCII 3 open)
  string(ASCII 4 close)
  file(READ ${source} content)
  string(REPLACE ";" "${semicolon}" content "${content}")
  string(REPLACE "\\" "${backslash}" content "${content}")
  string(REPLACE "[" "${open}" content "${content}")
  string(REPLACE "]" "${close}" content "${content}")
  string(REPLACE "\n" ";" content "${content}")
  file(RELATIVE_PATH name ${root} ${source})
  set(number 0)
  set(refused 0)
  foreach(line IN LISTS content)
    math(EXPR number "${number} + 1")
    string(REPLACE "${semicolon}" ";" line "${line}")
    string(REPLACE "${backslash}" "\\" line "${line}")
    string(REPLACE "${open}" "[" line "${line}")
    string(REPLACE "${close}" "]" line "${line}")
    string(REGEX REPLACE "\r$" "" line "${line}")
    quorvane_include_wall_plain(line "${line}")
    if(NOT line MATCHES "${quorvane_include_wall_directive}")
      continue()
    endif()
    quorvane_include_wall_reason(reason "${line}")
    if(reason)
      string(STRIP "${line}" directive)
      message("${name}:${number}: ${reason}: ${directive}")
      math(EXPR refused "${refused} + 1")
    endif()
  endforeach()
  set(quorvane_include_wall_refused_here ${refused} PARENT_SCOPE)
endfunction()

function(quorvane_include_wall_check root)
  quorvane_include_wall_sources(sources ${root} ${ARGN})
  set(refused 0)
  foreach(source ${sources})
    # The quick pass judges a file's include lines as file(STRINGS) hands them over, which is exact while
    # none of them holds a character a list treats apart and each starts the line as a plain directive;
    # a file it doubts is read again line by line.
    file(STRINGS ${source} lines REGEX "${quorvane_include_wall_anywhere}")
    set(doubt FALSE)
    if(lines MATCHES "[][\\]")
      set(doubt TRUE)
    else()
      foreach(line ${lines})
        if(NOT line MATCHES "${quorvane_include_wall_directive}")
          set(doubt TRUE)
          break()
        endif()
        quorvane_include_wall_reason(reason "${line}")
        if(reason)
          set(doubt TRUE)
          break()
        endif()
      endforeach()
    endif()
    if(doubt)
      quorvane_include_wall_exact(${root} ${source})
      math(EXPR refused "${refused} + ${quorvane_include_wall_refused_here}")
    endif()
  endforeach()
  set(quorvane_include_wall_refused ${refused} PARENT_SCOPE)
endfunction()

# Adds the check over every folder the project builds from (each top-level folder with a CMakeLists.txt,
# so a new folder is covered the day it is added) and makes every compiled target wait for it.
function(quorvane_include_wall)
  file(GLOB lists LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/*/CMakeLists.txt)
  set(folders "")
  foreach(list_file ${lists})
    get_filename_component(folder ${list_file} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    list(APPEND folders ${folder})
  endforeach()
  quorvane_include_wall_sources(sources ${PROJECT_SOURCE_DIR} ${folders})
  set(stamp ${PROJECT_BINARY_DIR}/include-wall.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp} -P ${QUORVANE_INCLUDE_WALL_SCRIPT}
            ${folders}
    DEPENDS ${sources} ${QUORVANE_INCLUDE_WALL_SCRIPT}
    COMMENT "Checking that no include walks round the folders' include roots"
    VERBATIM)
  add_custom_target(quorvane_include_wall ALL DEPENDS ${stamp})

  add_test(NAME IncludeWall.NamesEveryPlantedInclude
           COMMAND ${CMAKE_COMMAND} -DSCRIPT=${QUORVANE_INCLUDE_WALL_SCRIPT}
                   -DFIXTURES=${PROJECT_SOURCE_DIR}/cmake/fixtures/include-wall
                   -P ${PROJECT_SOURCE_DIR}/cmake/IncludeWallTest.cmake)
  add_test(NAME IncludeWall.HoldsOverTheTree
           COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${QUORVANE_INCLUDE_WALL_SCRIPT} ${folders})

  set(directories ${PROJECT_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        add_dependencies(${target} quorvane_include_wall)
      endif()
    endforeach()
  endwhile()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
  if(NOT DEFINED ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<tree> [-DSTAMP=<file>] -P IncludeWall.cmake <folder>...")
  endif()
  set(folders "")
  set(past_script FALSE)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(index RANGE ${last})
    if(past_script)
      list(APPEND folders "${CMAKE_ARGV${index}}")
    elseif("${CMAKE_ARGV${index}}" STREQUAL "-P")
      math(EXPR script_index "${index} + 1")
    elseif(DEFINED script_index AND index EQUAL script_index)
      set(past_script TRUE)
    endif()
  endforeach()
  if(NOT folders)
    message(FATAL_ERROR "IncludeWall.cmake: no folder to check")
  endif()
  quorvane_include_wall_check(${ROOT} ${folders})
  if(quorvane_include_wall_refused GREATER 0)
    message(FATAL_ERROR "${quorvane_include_wall_refused} include(s) walk round the include roots; "
                        "name the header from a folder the library may use, as \"look/Mix.h\"")
  endif()
  if(DEFINED STAMP)
    file(TOUCH ${STAMP})
  endif()
endif()
