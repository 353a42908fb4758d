# Run by cpack on its staging tree before it builds the .deb: Debian's policy
# puts a game's programs in /usr/games, which is also on a player's PATH. The
# desktop entry names the launcher by its absolute path there, as many of
# Debian's games do: not every session's PATH holds /usr/games.
set(usrDir "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usrDir}/bin/halvora")
    message(FATAL_ERROR "no launcher in ${usrDir}/bin")
endif()
file(MAKE_DIRECTORY "${usrDir}/games")
file(RENAME "${usrDir}/bin/halvora" "${usrDir}/games/halvora")
file(REMOVE_RECURSE "${usrDir}/bin")
set(entry "${usrDir}/share/applications/halvora.desktop")
file(READ "${entry}" text)
string(REPLACE "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/bin/halvora\n" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/halvora\n" moved "${text}")
if(moved STREQUAL text)
    message(FATAL_ERROR "no Exec line naming the launcher in ${entry}")
endif()
file(WRITE "${entry}" "${moved}")
