# Runs the layering check on a small tree that keeps every rule, then on copies of it that each break
# one rule, and fails unless the first passes and every copy fails naming exactly its one bad line.
#
#   cmake -DCHECK=<CheckLayers.cmake> -DFIXTURE=<good tree> -DWORK=<scratch folder> -P check_fixture.cmake
cmake_minimum_required(VERSION 3.25)

function(run_check root out_rc out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

function(fresh_copy)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${FIXTURE}/ DESTINATION ${WORK})
endfunction()

set(failures)

fresh_copy()
run_check(${WORK} rc text)
if(NOT rc EQUAL 0)
  list(APPEND failures "the good tree was refused:\n${text}")
endif()

# file | its text | the report expected. Each case adds one file to a fresh copy of the good tree.
set(cases
  "data/coins.cpp|// the store reaching up for a flight\n#include \"economy/shop.h\"\n|data/coins.cpp:2: data/ may not include economy/shop.h"
  "platform/window.cpp|#include \"data/store.h\"\n|platform/window.cpp:1: platform/ may not include data/store.h"
  "shell/back.cpp|  #  include \"dressup/wear.h\"\n|shell/back.cpp:1: shell/ may not include dressup/wear.h"
  "shell/toast.h|#include <app/game.h>\n|shell/toast.h:1: shell/ may not include app/game.h"
  "dressup/price.cpp|#include \"shell/kit.h\"\n#include \"economy/shop.h\"\n|dressup/price.cpp:2: dressup/ may not include economy/shop.h"
  "economy/deep/offer.h|#include \"../../app/game.h\"\n|economy/deep/offer.h:1: economy/ may not include app/game.h"
  "room/slot.h|#include \"saves/slots.h\"\n|room/slot.h:1: room/ may not include saves/slots.h"
  "signin/day.h|#include \"services/ads.h\"\n|signin/day.h:1: signin/ may not include services/ads.h"
  "platform/io/files.cpp|#include \"platform/io/log.h\"\n#include \"platform/ui/ui.h\"\n|platform/io/files.cpp:2: platform/io/ may not include platform/ui/ui.h"
  "shell/ui/pill.h|#include \"shell/screen/tools.h\"\n|shell/ui/pill.h:1: shell/ui/ may not include shell/screen/tools.h"
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 body)
  list(GET parts 2 expected)
  string(REPLACE "\\n" "\n" body "${body}")
  fresh_copy()
  file(WRITE ${WORK}/${file} "${body}")
  run_check(${WORK} rc text)
  if(rc EQUAL 0)
    list(APPEND failures "${file}: passed, expected \"${expected}\"")
    continue()
  endif()
  string(FIND "${text}" "${expected}" at)
  string(REGEX MATCHALL " may not include " reports "${text}")
  list(LENGTH reports count)
  if(at EQUAL -1 OR NOT count EQUAL 1)
    list(APPEND failures "${file}: expected exactly \"${expected}\", got:\n${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
