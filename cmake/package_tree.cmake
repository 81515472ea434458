# Run by cpack on the installed tree before it packs it: turns the tree that `cmake --install`
# makes into the one a Debian package of a game holds.
set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
set(doc "${usr}/share/doc/pomalune")

# Debian keeps games in /usr/games. The menu entry starts the game by name, from the PATH,
# wherever it is installed.
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/pomalune" "${usr}/games/pomalune")
file(GLOB left "${usr}/bin/*")
if(left)
  message(FATAL_ERROR "usr/bin holds more than the game: ${left}")
endif()
file(REMOVE_RECURSE "${usr}/bin")

# Stripped as Debian strips programs: no symbols, no debugging information, and no .comment
# or .note section (the build ID note stays).
execute_process(
  COMMAND "${CPACK_POMALUNE_STRIP}" --remove-section=.comment --remove-section=.note
    "${usr}/games/pomalune"
  COMMAND_ERROR_IS_FATAL ANY)

# The Debian changelog, made from NEWS: each release there becomes an entry of Debian
# revision 1, signed by the Maintainer on the release's date.
file(STRINGS "${CPACK_POMALUNE_SOURCE_DIR}/NEWS" lines)
set(changelog "")
set(entry "")
macro(end_entry)
  if(NOT entry STREQUAL "")
    string(APPEND changelog "${entry}\n -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([0-9][^ ]*) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
    end_entry()
    set(version "${CMAKE_MATCH_1}")
    execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 00:00:00"
      OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(changelog STREQUAL "" AND NOT version STREQUAL CPACK_PACKAGE_VERSION)
      message(FATAL_ERROR "NEWS starts with ${version}, the package is ${CPACK_PACKAGE_VERSION}")
    endif()
    set(entry "pomalune (${version}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium\n\n")
  elseif(NOT entry STREQUAL "" AND line MATCHES "^  ")
    string(APPEND entry "${line}\n")
  endif()
endforeach()
end_entry()
if(changelog STREQUAL "")
  message(FATAL_ERROR "NEWS lists no release")
endif()
file(WRITE "${doc}/changelog.Debian" "${changelog}")
execute_process(COMMAND gzip -9n "${doc}/changelog.Debian" COMMAND_ERROR_IS_FATAL ANY)

# What lintian is told to let pass, with the reasons, kept in data/lintian/.
file(COPY "${CPACK_POMALUNE_SOURCE_DIR}/data/lintian/pomalune"
  DESTINATION "${usr}/share/lintian/overrides"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
