# Runs the ports table check on a copy of the real headers, wiring, ports test and doc (it must pass),
# then on copies that each break one rule (each must fail naming what broke).
#
#   cmake -DCHECK=<PortsTable.cmake> -DSOURCE=<source dir> -DWORK=<scratch folder> -P check_fixture.cmake
cmake_minimum_required(VERSION 3.20)

set(FILES docs/ARCHITECTURE.md app/Wiring.cpp tests/app/ports_test.cpp data/Ports.h shell/Ports.h
    dressup/Ports.h economy/Ports.h room/Ports.h saves/Ports.h signin/Ports.h)

function(fresh_copy)
  file(REMOVE_RECURSE ${WORK})
  foreach(f ${FILES})
    get_filename_component(dir "${f}" DIRECTORY)
    file(COPY ${SOURCE}/${f} DESTINATION ${WORK}/${dir})
  endforeach()
endfunction()

function(run_check out_rc out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

# Replaces the first match of `from` in a copied file.
function(break_file file from to)
  file(READ ${WORK}/${file} text)
  string(FIND "${text}" "${from}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the case's text is not in ${file}: ${from}")
  endif()
  string(LENGTH "${from}" length)
  string(SUBSTRING "${text}" 0 ${at} head)
  math(EXPR rest "${at} + ${length}")
  string(SUBSTRING "${text}" ${rest} -1 tail)
  file(WRITE ${WORK}/${file} "${head}${to}${tail}")
endfunction()

set(failures)
fresh_copy()
run_check(rc text)
if(NOT rc EQUAL 0)
  list(APPEND failures "the real tree was refused:\n${text}")
endif()

# file # text # replaced by # the report expected (no case holds a "#" or a ";")
set(cases
  "docs/ARCHITECTURE.md#| `data::ports.clearRoom` | data | Removes#| `data::ports.clearRoom` | data | Takes away#the ports table differs"
  "data/Ports.h#  // Puts the default wall and floor up (default: nothing).\n#\n#setRoomDefault has no comment line above it"
  "data/Ports.h#Port<void()> clearRoom = [] {}#Port<void()> clearRoom#clearRoom has no default"
  "app/Wiring.cpp#signin::ports.playCoinDouble =#auto unused =#playCoinDouble is not set in app/Wiring.cpp"
  "tests/app/ports_test.cpp#PORT(saves, currentRoom)#PORT(saves, currentOutfit)#currentRoom is not called in tests/app/ports_test.cpp"
  "saves/Ports.h#inline Ports ports#inline void Stray() { ports.clearRoomObjects = {} }\ninline Ports ports#saves/Ports.h: sets a port outside app/Wiring.cpp"
)
foreach(case IN LISTS cases)
  string(REPLACE "\\n" "\n" case "${case}")
  string(REPLACE "#" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 from)
  list(GET parts 2 to)
  list(GET parts 3 expected)
  fresh_copy()
  break_file(${file} "${from}" "${to}")
  run_check(rc text)
  if(rc EQUAL 0)
    list(APPEND failures "passed though broken: ${expected}")
  else()
    string(FIND "${text}" "${expected}" at)
    if(at LESS 0)
      list(APPEND failures "failed without saying \"${expected}\":\n${text}")
    endif()
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
if(failures)
  string(JOIN "\n" text ${failures})
  message(FATAL_ERROR "${text}")
endif()
