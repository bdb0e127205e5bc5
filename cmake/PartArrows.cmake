# Which part of the program may include which: the one table of the parts' arrows, and the check
# that holds every part's #include lines to it. Included by the top CMakeLists.txt it makes the
# target trivane_part_arrows, which every part's library waits for; run as a script
# (cmake -P) it does the check and fails the build on an include that points back.

# "part: the parts below it that it may include". Every part may include itself and shared/.
# A part is a folder under game/ (game/<part>/), the files of game/ itself ("game"), shared/
# and report/. The libraries link the same parts (game/<part>/CMakeLists.txt), so an arrow that
# turns back either fails to link or is caught here before it links by chance.
set(TRIVANE_PART_ARROWS
  "shared:"
  "content:"
  "platform:content"
  "layout:content"
  "log_format:content"
  "flow:layout content"
  "records:flow log_format platform content"
  "screens:flow layout content platform"
  "engine:screens flow records layout platform content"
  "browser:engine screens flow records log_format layout platform content"
  "game:engine screens flow records log_format layout platform content"
  "report:log_format platform content")

# A program's main sits above every part and may include any of them.
set(TRIVANE_PROGRAM_MAINS main.cpp main_web.cpp report_main.cpp report_web.cpp)

# The part that a path (a source file, or what an #include names) belongs to; empty for none.
function(trivane_part_of path out)
  if(path MATCHES "^game/([a-z_]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^game/[^/]+$")
    set(${out} game PARENT_SCOPE)
  elseif(path MATCHES "^(shared|report)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
  foreach(row IN LISTS TRIVANE_PART_ARROWS)
    string(REGEX MATCH "^([a-z_]+):(.*)$" _ "${row}")
    separate_arguments(below UNIX_COMMAND "${CMAKE_MATCH_2}")
    set(ALLOWED_${CMAKE_MATCH_1} ${CMAKE_MATCH_1} shared ${below})
    list(APPEND parts ${CMAKE_MATCH_1})
  endforeach()

  file(GLOB_RECURSE sources RELATIVE ${TRIVANE_SOURCE_DIR}
       ${TRIVANE_SOURCE_DIR}/game/*.h ${TRIVANE_SOURCE_DIR}/game/*.cpp
       ${TRIVANE_SOURCE_DIR}/shared/*.h ${TRIVANE_SOURCE_DIR}/shared/*.cpp
       ${TRIVANE_SOURCE_DIR}/report/*.h ${TRIVANE_SOURCE_DIR}/report/*.cpp)
  set(faults "")
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME)
    if(name IN_LIST TRIVANE_PROGRAM_MAINS)
      continue()
    endif()
    trivane_part_of(${source} from)
    if(NOT from IN_LIST parts)
      string(APPEND faults "  ${source}: its folder is no part of the table; add a row for it\n")
      continue()
    endif()
    file(STRINGS ${TRIVANE_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
      set(included ${CMAKE_MATCH_1})
      trivane_part_of(${included} to)
      if(to STREQUAL "")
        continue()
      endif()
      if(NOT to IN_LIST ALLOWED_${from})
        list(JOIN ALLOWED_${from} ", " allowed)
        string(APPEND faults "  ${source} includes ${included}: ${from} may include ${allowed}\n")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "An include points back against the parts' arrows (cmake/PartArrows.cmake):\n${faults}")
  endif()
  file(TOUCH ${STAMP})
  return()
endif()

# The check runs again whenever a source of a part changes.
file(GLOB_RECURSE TRIVANE_PART_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/game/*.cpp
     ${CMAKE_SOURCE_DIR}/shared/*.h ${CMAKE_SOURCE_DIR}/shared/*.cpp
     ${CMAKE_SOURCE_DIR}/report/*.h ${CMAKE_SOURCE_DIR}/report/*.cpp)
set(TRIVANE_PART_ARROWS_STAMP ${CMAKE_BINARY_DIR}/part_arrows.checked)
add_custom_command(
  OUTPUT ${TRIVANE_PART_ARROWS_STAMP}
  COMMAND ${CMAKE_COMMAND} -DTRIVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${TRIVANE_PART_ARROWS_STAMP}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${TRIVANE_PART_SOURCES} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Checking the parts' includes against their arrows"
  VERBATIM)
add_custom_target(trivane_part_arrows DEPENDS ${TRIVANE_PART_ARROWS_STAMP})
