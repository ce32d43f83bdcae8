# The game as a desktop program: the menu entry, the icon at every hicolor size (drawn by the asset
# tool from one SVG), AppStream metainfo with screenshots the game takes of itself, and the .deb.
set(LUMORIA_APP_ID org.lumoria.Lumoria)
set(LUMORIA_HOMEPAGE "https://lumoria.org" CACHE STRING
  "The project's homepage; the metainfo's screenshots are published under <homepage>/screenshots")
set(DESKTOP_SRC ${CMAKE_SOURCE_DIR}/assets/desktop)
set(DESKTOP_OUT ${CMAKE_BINARY_DIR}/desktop)

configure_file(${DESKTOP_SRC}/${LUMORIA_APP_ID}.metainfo.xml.in ${DESKTOP_OUT}/${LUMORIA_APP_ID}.metainfo.xml @ONLY)

if(TARGET assetgen)
  add_custom_command(OUTPUT ${DESKTOP_OUT}/icons.stamp
    COMMAND assetgen --icon ${DESKTOP_SRC}/${LUMORIA_APP_ID}.svg --icon-name ${LUMORIA_APP_ID} --out ${DESKTOP_OUT}/icons
    COMMAND ${CMAKE_COMMAND} -E touch ${DESKTOP_OUT}/icons.stamp
    DEPENDS assetgen ${DESKTOP_SRC}/${LUMORIA_APP_ID}.svg
    COMMENT "Drawing the desktop icon"
    VERBATIM)
  add_custom_target(desktop_icons ALL DEPENDS ${DESKTOP_OUT}/icons.stamp)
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

# `cmake --build build --target package`: build/lumoria_<version>_<arch>.deb, installing under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumoria)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Lumoria developers <hello@lumoria.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dress up a paper doll and decorate her room")
set(CPACK_PACKAGE_DESCRIPTION
  "A relaxed dress-up and room-decoration game: outfits from category grids, hair tints, backdrops, rooms to furnish, save slots and pictures.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMORIA_HOMEPAGE})
# The Debian 12 packages of the libraries it links (the package test checks this list against the
# binary's own needs; dpkg-shlibdeps would find the same, at ten seconds a package).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libsdl2-2.0-0, libsdl2-image-2.0-0, \
libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libcurl4, libssl3, libsqlite3-0")
if(LUMORIA_SANITIZE)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libasan8, libubsan1")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
