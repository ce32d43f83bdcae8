# The browser build (emcmake cmake, driven by scripts/web): the engine and the game compiled with
# emscripten against the libraries scripts/web builds from Debian's source packages, linked into
# lumoria.js + lumoria.wasm + lumoria.data (the Resources) beside our own page, index.html.
#
#   -DLUMORIA_WEB_PREFIX=DIR      the libraries' prefix (include/, lib/)
#   -DLUMORIA_WEB_RESOURCES=DIR   the Resources folder cut down for the web (fonts subset, art squeezed)

set(LUMORIA_WEB_PREFIX "" CACHE PATH "Prefix of the libraries scripts/web builds")
set(LUMORIA_WEB_RESOURCES "" CACHE PATH "The Resources folder made for the web")
if(NOT EXISTS "${LUMORIA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "LUMORIA_WEB_PREFIX does not hold the web libraries: build with scripts/web")
endif()
if(NOT EXISTS "${LUMORIA_WEB_RESOURCES}/settings.json")
  message(FATAL_ERROR "LUMORIA_WEB_RESOURCES does not hold the Resources: build with scripts/web")
endif()

set(P ${LUMORIA_WEB_PREFIX})
# C++ exceptions are part of the game's error handling: caught, not aborted on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# This emscripten's libc++ keeps coroutines under std::experimental: cmake/web-include/coroutine gives
# them their standard names (clang then notes that the experimental names go away in LLVM 15).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(lumoria_web_deps INTERFACE)
target_include_directories(lumoria_web_deps SYSTEM INTERFACE ${P}/include ${P}/include/SDL2)
target_link_libraries(lumoria_web_deps INTERFACE
  ${P}/lib/libSDL2_mixer.a ${P}/lib/libSDL2_ttf.a ${P}/lib/libSDL2_image.a ${P}/lib/libSDL2.a
  ${P}/lib/libfreetype.a ${P}/lib/libpng16.a ${P}/lib/libz.a ${P}/lib/libsqlite3.a ${P}/lib/libcrypto.a)

# The engine (web.cpp leaves its libcurl worker out here: the browser fetches for itself).
file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
add_library(lumoria_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(lumoria_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(lumoria_platform PRIVATE
  LUMORIA_VERSION="${PROJECT_VERSION}"
  LUMORIA_INSTALL_PREFIX="/"
  LUMORIA_INSTALL_RESOURCES="Resources")
target_link_libraries(lumoria_platform PUBLIC lumoria_web_deps)

set(GAME_DIRS data shell app dressup room saves economy signin services)
set(GAME_SOURCES)
foreach(dir ${GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND GAME_SOURCES ${dir_sources})
endforeach()
list(REMOVE_ITEM GAME_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/main_web.cpp)
add_library(lumoria_game STATIC ${GAME_SOURCES})
target_link_libraries(lumoria_game PUBLIC lumoria_platform)

add_executable(lumoria ${CMAKE_SOURCE_DIR}/app/main_web.cpp)
target_link_libraries(lumoria PRIVATE lumoria_game)
set_target_properties(lumoria PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
# No threads (a plain static host serves it: no cross-origin isolation headers needed), memory that
# grows as the art loads, IndexedDB for the data folder, the Resources preloaded as one package.
target_link_options(lumoria PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_lumoria_web_fetch_done,_lumoria_web_run_script,_lumoria_web_script_error,_lumoria_web_dump,_lumoria_web_scene,_lumoria_web_frame,_lumoria_web_wake,_lumoria_web_text,_lumoria_web_backspace
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,stringToUTF8,lengthBytesUTF8
  "SHELL:--preload-file ${LUMORIA_WEB_RESOURCES}@/Resources"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/assets/web/pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/assets/web/library.js")
set_property(TARGET lumoria APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/web/pre.js ${CMAKE_SOURCE_DIR}/assets/web/library.js)

# Our own page beside the program.
add_custom_command(TARGET lumoria POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/web/index.html ${CMAKE_BINARY_DIR}/site/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/web/icon.svg ${CMAKE_BINARY_DIR}/site/icon.svg
  VERBATIM)
