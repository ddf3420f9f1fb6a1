# Installation and the Debian package (scripts/package). The game goes to PREFIX/games, its
# data and settings to PREFIX/share/games/mayday, where the installed binary looks for them.
set(MAYDAY_HOMEPAGE "https://example.org/mayday" CACHE STRING
  "The game's home page, named in the package and its AppStream metadata")
set(MAYDAY_SCREENS_URL "${MAYDAY_HOMEPAGE}/docs/screens" CACHE STRING
  "Where the README's screenshots can be fetched from (the repository's docs/screens)")
set(MAYDAY_MAINTAINER "Mayday maintainers <maintainers@example.org>" CACHE STRING
  "The package's maintainer")
option(MAYDAY_PACKAGING "Make the icons, manual page and metadata the package installs" OFF)

set(PKG_SRC ${CMAKE_SOURCE_DIR}/packaging)
set(PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(MAYDAY_APP_ID org.example.mayday)

install(TARGETS mayday RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/art ${CMAKE_SOURCE_DIR}/assets/music
                  ${CMAKE_SOURCE_DIR}/assets/demo
  DESTINATION share/games/mayday
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
install(FILES ${CMAKE_SOURCE_DIR}/config/mayday.toml DESTINATION share/games/mayday)
install(FILES ${PKG_SRC}/${MAYDAY_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PKG_SRC}/mayday.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PKG_SRC}/copyright DESTINATION share/doc/mayday)

if(MAYDAY_PACKAGING)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(HELP2MAN help2man REQUIRED)
  find_program(GZIP gzip REQUIRED)
  configure_file(${PKG_SRC}/${MAYDAY_APP_ID}.metainfo.xml.in
    ${PKG_OUT}/${MAYDAY_APP_ID}.metainfo.xml @ONLY)
  set(PKG_FILES)
  foreach(size 64 256)
    add_custom_command(OUTPUT ${PKG_OUT}/icon-${size}.png
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${PKG_OUT}/icon-${size}.png
        ${PKG_SRC}/mayday.svg
      DEPENDS ${PKG_SRC}/mayday.svg VERBATIM)
    install(FILES ${PKG_OUT}/icon-${size}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME mayday.png)
    list(APPEND PKG_FILES ${PKG_OUT}/icon-${size}.png)
  endforeach()
  # The manual page is the game's own --help, so the two never disagree.
  add_custom_command(OUTPUT ${PKG_OUT}/mayday.6.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --no-discard-stderr
      --name "point-and-click escape game on a wrecked ship"
      --output=${PKG_OUT}/mayday.6 $<TARGET_FILE:mayday>
    COMMAND ${GZIP} -9nf ${PKG_OUT}/mayday.6
    DEPENDS mayday VERBATIM)
  add_custom_command(OUTPUT ${PKG_OUT}/changelog.gz
    COMMAND ${GZIP} -9nc ${PKG_SRC}/changelog > ${PKG_OUT}/changelog.gz
    DEPENDS ${PKG_SRC}/changelog)
  list(APPEND PKG_FILES ${PKG_OUT}/mayday.6.gz ${PKG_OUT}/changelog.gz)
  add_custom_target(mayday_package_files ALL DEPENDS ${PKG_FILES})
  install(FILES ${PKG_OUT}/mayday.6.gz DESTINATION share/man/man6)
  install(FILES ${PKG_OUT}/changelog.gz DESTINATION share/doc/mayday)
  install(FILES ${PKG_OUT}/${MAYDAY_APP_ID}.metainfo.xml DESTINATION share/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mayday)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Mayday developers")
set(CPACK_PACKAGE_CONTACT "${MAYDAY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click escape game on a wrecked ship")
set(CPACK_PACKAGE_DESCRIPTION
  "You wake on a wrecked ship at dusk, walk its nine still views, pick up and\n"
  "combine what you find, crack a safe keypad and a radio dial, and win by\n"
  "calling for rescue on the radio. Holding Space shows what answers a click,\n"
  "and the whole game can be played from the keyboard.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MAYDAY_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MAYDAY_MAINTAINER}")
# The libraries come from dpkg-shlibdeps; the font is the one every text of the art names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
