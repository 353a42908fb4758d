# Run by cpack on its staging tree before it builds the .deb: Debian's policy
# puts a game's programs in /usr/games, which is also on a player's PATH.
set(usrDir "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usrDir}/bin/halvora")
    message(FATAL_ERROR "no launcher in ${usrDir}/bin")
endif()
file(MAKE_DIRECTORY "${usrDir}/games")
file(RENAME "${usrDir}/bin/halvora" "${usrDir}/games/halvora")
file(REMOVE_RECURSE "${usrDir}/bin")
