# The player's languages: po/<code>.po, compiled by msgfmt (Debian's gettext) into
# Resources/locale/<code>/LC_MESSAGES/lumoria.mo beside the rest of the resources, where the game reads
# them (platform/io/i18n.h) and where the package and the web bundle take them from.
#
#   cmake --build build --target pot    rewrites po/lumoria.pot from the code (xgettext)
find_program(MSGFMT msgfmt REQUIRED)
set(LUMORIA_LANGUAGES de es fr pt_BR zh_CN)
set(mo_files)
foreach(code ${LUMORIA_LANGUAGES})
  set(po ${CMAKE_SOURCE_DIR}/po/${code}.po)
  set(mo ${CMAKE_BINARY_DIR}/Resources/locale/${code}/LC_MESSAGES/lumoria.mo)
  # --check: a translation whose format, plural count or header is off stops the build.
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Resources/locale/${code}/LC_MESSAGES
    COMMAND ${MSGFMT} --check --output-file=${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${code} catalogue")
  list(APPEND mo_files ${mo})
endforeach()
add_custom_target(translations ALL DEPENDS ${mo_files})

add_custom_target(pot
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DOUT=${CMAKE_SOURCE_DIR}/po/lumoria.pot
          -P ${CMAKE_SOURCE_DIR}/cmake/Pot.cmake
  COMMENT "Extracting the player's texts into po/lumoria.pot"
  VERBATIM)
