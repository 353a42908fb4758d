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

# Debian's games use the fonts of Debian's font packages in place: each font of
# the tree becomes a relative link to its package's file (the package depends on
# them all), and the copies of the packages' copyright files go, as each font
# package brings its own.
if(NOT CPACK_HALVORA_FONTS OR NOT CPACK_HALVORA_FONT_DIR OR NOT CPACK_HALVORA_FONT_DOC_DIR)
    message(FATAL_ERROR "no fonts in the CPack configuration: configure the build again")
endif()
foreach(entry IN LISTS CPACK_HALVORA_FONTS)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 gameName)
    list(GET fields 1 fontFile)
    set(copy "${usrDir}/${CPACK_HALVORA_FONT_DIR}/${gameName}")
    if(NOT EXISTS "${copy}")
        message(FATAL_ERROR "no font ${copy}")
    endif()
    file(RELATIVE_PATH link "${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_HALVORA_FONT_DIR}" "${fontFile}")
    file(REMOVE "${copy}")
    file(CREATE_LINK "${link}" "${copy}" SYMBOLIC)
endforeach()
file(REMOVE_RECURSE "${usrDir}/${CPACK_HALVORA_FONT_DOC_DIR}")
