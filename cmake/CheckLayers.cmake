cmake_minimum_required(VERSION 3.25)
# Checks that every include in the game points down the layers:
#   platform -> data -> shell -> dressup, room, saves, economy, signin, services -> app
# platform includes no game folder; data includes platform and itself; shell includes the two below
# and itself; each subsystem includes platform, data, shell and itself, never a sibling; app may
# include everything. tests/, bench/ and tools/ are not checked.
# Inside platform/ and shell/ the subfolders stand in an order of their own and point down it too:
#   platform: io -> core -> render -> device -> ui -> host
#   shell:    ui -> pieces -> screen
# (a subfolder includes those before it and itself).
#
#   cmake -DROOT=<source tree> -P CheckLayers.cmake
# Prints every offending include as file:line and fails when there is one.

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(SUBSYSTEMS dressup room saves economy signin services)
set(GAME_FOLDERS platform data shell ${SUBSYSTEMS} app)

set(allowed_platform platform)
set(allowed_data platform data)
set(allowed_shell platform data shell)
foreach(sub ${SUBSYSTEMS})
  set(allowed_${sub} platform data shell ${sub})
endforeach()
set(allowed_app ${GAME_FOLDERS})

set(order_platform io core render device ui host)
set(order_shell ui pieces screen)

# The position of the subfolder named by the second part of a path in its folder's order, or -1.
function(sub_rank folder path out)
  set(rank -1)
  if(path MATCHES "^[^/]+/([^/]+)/")
    list(FIND order_${folder} "${CMAKE_MATCH_1}" rank)
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

set(faults)
foreach(folder ${GAME_FOLDERS})
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
    "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.inl")
  list(SORT sources)
  foreach(source ${sources})
    file(RELATIVE_PATH rel "${ROOT}" "${source}")
    get_filename_component(dir "${rel}" DIRECTORY)
    file(STRINGS "${source}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      # "./x.h" and "../y/x.h" are read beside the including file, as the compiler does.
      if(target MATCHES "^\\.\\.?/")
        get_filename_component(target "${ROOT}/${dir}/${target}" ABSOLUTE)
        file(RELATIVE_PATH target "${ROOT}" "${target}")
      elseif(NOT target MATCHES "/" AND EXISTS "${ROOT}/${dir}/${target}")
        set(target "${dir}/${target}")
      endif()
      if(NOT target MATCHES "^([^/]+)/")
        continue()  # a system or library header
      endif()
      set(to "${CMAKE_MATCH_1}")
      if(NOT to IN_LIST GAME_FOLDERS)
        continue()
      endif()
      if(NOT to IN_LIST allowed_${folder})
        list(APPEND faults "${rel}:${number}: ${folder}/ may not include ${target}")
      elseif(to STREQUAL folder AND DEFINED order_${folder})
        sub_rank(${folder} "${rel}" from_rank)
        sub_rank(${folder} "${target}" to_rank)
        if(from_rank GREATER_EQUAL 0 AND to_rank GREATER from_rank)
          string(REGEX MATCH "^[^/]+/[^/]+" from_sub "${rel}")
          list(APPEND faults "${rel}:${number}: ${from_sub}/ may not include ${target}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  foreach(fault ${faults})
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} include(s) point up or sideways; a lower layer calls up through a hook "
    "or hub event it owns (see docs/ARCHITECTURE.md).")
endif()
message(STATUS "Layers hold: every include points down.")
