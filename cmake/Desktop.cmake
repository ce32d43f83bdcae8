# The game as a desktop program: the menu entry, the icon at every hicolor size (drawn by the asset
# tool from one SVG), AppStream metainfo with screenshots the game takes of itself, and the .deb.
set(LUMORIA_APP_ID org.lumoria.Lumoria)
set(LUMORIA_HOMEPAGE "https://lumoria.org" CACHE STRING
  "The project's homepage; the metainfo's screenshots are published under <homepage>/screenshots")
set(DESKTOP_SRC ${CMAKE_SOURCE_DIR}/assets/desktop)
set(DESKTOP_OUT ${CMAKE_BINARY_DIR}/desktop)

# The release the metainfo names is the newest entry of the Debian changelog: its version (which must be
# the project's) and its date.
set(LUMORIA_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMORIA_CHANGELOG})
file(STRINGS ${LUMORIA_CHANGELOG} changelog_head LIMIT_COUNT 1)
file(STRINGS ${LUMORIA_CHANGELOG} changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^lumoria \\(([^)]+)\\)"
   OR NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${LUMORIA_CHANGELOG}: cannot read the newest entry's version and date")
endif()
string(REGEX MATCH "^lumoria \\(([^)]+)\\)" _ "${changelog_head}")
set(LUMORIA_RELEASE_VERSION ${CMAKE_MATCH_1})
string(REGEX MATCH ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " _ "${changelog_trailer}")
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month 0${month})
endif()
if(day LESS 10)
  set(day 0${day})
endif()
set(LUMORIA_RELEASE_DATE ${year}-${month}-${day})
if(NOT LUMORIA_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "the changelog's newest entry is ${LUMORIA_RELEASE_VERSION}, the project ${PROJECT_VERSION}")
endif()

configure_file(${DESKTOP_SRC}/${LUMORIA_APP_ID}.metainfo.xml.in ${DESKTOP_OUT}/${LUMORIA_APP_ID}.metainfo.xml @ONLY)

if(TARGET assetgen)
  add_custom_command(OUTPUT ${DESKTOP_OUT}/icons.stamp
    COMMAND assetgen --icon ${DESKTOP_SRC}/${LUMORIA_APP_ID}.svg --icon-name ${LUMORIA_APP_ID} --out ${DESKTOP_OUT}/icons
    # The window's own icon, from the same drawing.
    COMMAND ${CMAKE_COMMAND} -E copy ${DESKTOP_OUT}/icons/hicolor/128x128/apps/${LUMORIA_APP_ID}.png
            ${CMAKE_BINARY_DIR}/Resources/icon.png
    COMMAND ${CMAKE_COMMAND} -E touch ${DESKTOP_OUT}/icons.stamp
    DEPENDS assetgen ${DESKTOP_SRC}/${LUMORIA_APP_ID}.svg
    COMMENT "Drawing the desktop icon"
    VERBATIM)
  add_custom_target(desktop_icons ALL DEPENDS ${DESKTOP_OUT}/icons.stamp)
  add_dependencies(lumoria desktop_icons)
endif()

# The screenshots: the game's own "shot" command, headless, on a scratch data folder. They are taken
# again when the script or the art changes (not on every relink: a frame of a changed screen is a
# `cmake --build build --target screenshots` away).
# Not in the sanitizer build: its binary is for the tests, and a leak report there would stop the build.
if(LUMORIA_SANITIZE)
  set(SCREENSHOTS_DEFAULT OFF)
else()
  set(SCREENSHOTS_DEFAULT ON)
endif()
option(LUMORIA_SCREENSHOTS "Take the store screenshots while building" ${SCREENSHOTS_DEFAULT})
if(LUMORIA_SCREENSHOTS AND TARGET resources)
  set(OUT ${DESKTOP_OUT}/screenshots)
  configure_file(${DESKTOP_SRC}/screenshots.txt ${DESKTOP_OUT}/screenshots.txt @ONLY)
  set(SHOTS ${OUT}/dressup.png ${OUT}/surprise.png ${OUT}/colours.png)
  add_custom_command(OUTPUT ${SHOTS}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${DESKTOP_OUT}/shots-data
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OUT}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            $<TARGET_FILE:lumoria> --headless --data-dir ${DESKTOP_OUT}/shots-data
            --pictures-dir ${DESKTOP_OUT}/shots-data/pictures --script ${DESKTOP_OUT}/screenshots.txt
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${DESKTOP_OUT}/shots-data
    DEPENDS ${DESKTOP_OUT}/screenshots.txt ${CMAKE_BINARY_DIR}/assetgen/resources.stamp
    COMMENT "Taking the store screenshots"
    VERBATIM)
  add_custom_target(screenshots ALL DEPENDS ${SHOTS})
  add_dependencies(screenshots lumoria resources settings_file)
endif()

install(FILES ${DESKTOP_SRC}/${LUMORIA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DESKTOP_OUT}/${LUMORIA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${DESKTOP_OUT}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons OPTIONAL)
install(DIRECTORY ${DESKTOP_OUT}/screenshots/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumoria/screenshots OPTIONAL)

# `cmake --build build --target deb`: build/deb/lumoria_<version>_<arch>.deb and lumoria-data_<version>_all.deb
# (packaging/build-deb: installs under /usr, the game in /usr/games).
add_custom_target(deb
  COMMAND ${CMAKE_SOURCE_DIR}/packaging/build-deb ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/deb
  DEPENDS lumoria
  COMMENT "Building the Debian packages"
  VERBATIM)
if(TARGET screenshots)
  add_dependencies(deb screenshots desktop_icons resources settings_file)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lumoria.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
