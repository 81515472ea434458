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

# The licences, as a machine-readable Debian copyright file: the game's own MIT licence and,
# for the font compiled into the program, its copyright lines and the SIL Open Font License.
# Each text is kept once, in LICENSE and FONT-LICENSE, and indented here the way the format
# wants (a lone "." for an empty line).
function(pomalune_licence_text file from out)
  file(READ ${PROJECT_SOURCE_DIR}/${file} text)
  string(FIND "${text}" "${from}" start)
  if(start LESS 0)
    message(FATAL_ERROR "${file} has no line starting \"${from}\"")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(${out} "${text}" PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${file})
endfunction()
pomalune_licence_text(LICENSE "Permission is hereby granted" POMALUNE_MIT_TEXT)
pomalune_licence_text(FONT-LICENSE "This Font Software is licensed" POMALUNE_OFL_TEXT)
configure_file(data/copyright.in copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cpack -G DEB` (scripts/package) makes pomalune_VERSION-1_ARCH.deb from the same tree. The
# libraries it needs at run time (SDL2, FreeType, libspng, Xlib) are found by dpkg-shlibdeps;
# the font is compiled in, so fonts-liberation2 is needed only to build. The files keep the
# time of SOURCE_DATE_EPOCH, so the same tree gives the same bytes.
set(CPACK_PACKAGE_NAME pomalune)
set(CPACK_PACKAGE_VENDOR "The Pomalune developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dodge hopping rabbits on a tiny LCD game")
set(CPACK_PACKAGE_DESCRIPTION
  "Ride a scooter at the near end of a road drawn in perspective and switch
among its five lanes to dodge the rabbits that hop towards you. The game is
drawn on a small three-colour LCD shown on the screen of a handheld game
device.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pomalune)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Maintainer is whoever builds the package, found when cpack runs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_maintainer.cmake)
# Then the installed tree becomes Debian's: the program in /usr/games, stripped as Debian
# strips, and the changelog made from NEWS.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_tree.cmake)
set(CPACK_POMALUNE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POMALUNE_STRIP ${CMAKE_STRIP})
include(CPack)
