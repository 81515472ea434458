# Installing the game like any desktop program, and packing the installed tree into a .deb.
# The installed game needs nothing else on disk: its pictures and its font are inside it.
include(GNUInstallDirs)

install(TARGETS pomalune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry, and what software centres show about the game.
install(FILES data/pomalune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/io.github.pomalune.Pomalune.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons drawn by tools/artgen, one per size, kept at their place in the hicolor theme.
# The glob runs again at every build, so icons added to data/icons/ are installed without
# configuring afresh.
file(GLOB POMALUNE_ICONS CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}/data/icons
  ${PROJECT_SOURCE_DIR}/data/icons/hicolor/*/apps/pomalune.png)
foreach(icon IN LISTS POMALUNE_ICONS)
  cmake_path(GET icon PARENT_PATH icon_dir)
  install(FILES data/icons/${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/${icon_dir})
endforeach()

# The manual page, section 6 (games), stamped with the version and compressed the way
# Debian keeps manual pages (gzip -9n: no name, no time, so the same bytes every build).
configure_file(data/pomalune.6.in pomalune.6 @ONLY)
add_custom_command(OUTPUT pomalune.6.gz
  COMMAND gzip -9n -c pomalune.6 > pomalune.6.gz
  DEPENDS ${PROJECT_BINARY_DIR}/pomalune.6
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Compressing the manual page")
add_custom_target(pomalune_manpage ALL DEPENDS ${PROJECT_BINARY_DIR}/pomalune.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/pomalune.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# `cpack -G DEB` (scripts/package) makes pomalune_VERSION_ARCH.deb from the same tree. The
# libraries it needs at run time (SDL2, FreeType, libspng) are found by dpkg-shlibdeps; the
# font is compiled in, so fonts-liberation2 is needed only to build.
set(CPACK_PACKAGE_NAME pomalune)
set(CPACK_PACKAGE_VENDOR "The Pomalune developers")
set(CPACK_PACKAGE_CONTACT "The Pomalune developers <pomalune@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dodge hopping rabbits on a tiny LCD game")
set(CPACK_PACKAGE_DESCRIPTION
  "Ride a scooter at the near end of a road drawn in perspective and switch among
its five lanes to dodge the rabbits that hop towards you. The game is drawn on a
small three-colour LCD shown on the screen of a handheld game device.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pomalune)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
