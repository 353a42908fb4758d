# Run by `cmake --install` around the install rules, to keep a list of what an
# install into a prefix wrote (libexec/halvora/installed-files) for the
# uninstaller beside it. A staged install (DESTDIR, as cpack makes the .deb)
# keeps none: a package manager owns those files.
# Set before inclusion: HALVORA_MANIFEST_STEP (begin or end), HALVORA_MANIFEST_DIRS
# (the directories the rules install into, and those above them, relative to the
# prefix), HALVORA_GAME_DIR and HALVORA_UNINSTALLER (the configured script).
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
set(gameDir "${CMAKE_INSTALL_PREFIX}/${HALVORA_GAME_DIR}")
set(list "${gameDir}/installed-files")

if(HALVORA_MANIFEST_STEP STREQUAL "begin")
    # Which directories this install makes, and those an earlier install made
    set(halvoraMadeDirs "")
    foreach(dir IN LISTS HALVORA_MANIFEST_DIRS)
        if(NOT IS_DIRECTORY "${CMAKE_INSTALL_PREFIX}/${dir}")
            list(APPEND halvoraMadeDirs "${dir}")
        endif()
    endforeach()
    if(EXISTS "${list}")
        file(STRINGS "${list}" earlier REGEX "^dir ")
        foreach(line IN LISTS earlier)
            string(SUBSTRING "${line}" 4 -1 dir)
            list(APPEND halvoraMadeDirs "${dir}")
        endforeach()
    endif()
    list(REMOVE_DUPLICATES halvoraMadeDirs)
    return()
endif()

file(INSTALL "${HALVORA_UNINSTALLER}" DESTINATION "${gameDir}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(lines "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES ITEMS "${list}")
    file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${file}")
    string(APPEND lines "file ${relative}\n")
endforeach()
foreach(dir IN LISTS halvoraMadeDirs)
    string(APPEND lines "dir ${dir}\n")
endforeach()
message(STATUS "Installing: ${list}")
file(WRITE "${list}" "${lines}")
