# The run-time tree: every file the game opens relative to its working directory,
# the same for the desktop's stage, the page's preloaded files and the package.
# The pictures, music and sounds come from assets/, the fonts from Debian's
# packages (cmake/fonts.cmake) under the names the game opens, each with its
# package's licence, and an index that says which font is which.
include("${CMAKE_CURRENT_LIST_DIR}/fonts.cmake")

# The tests point it at assets of their own
if(NOT DEFINED HALVORA_ASSETS_DIR)
    set(HALVORA_ASSETS_DIR "${CMAKE_CURRENT_LIST_DIR}/../assets")
endif()
cmake_path(NORMAL_PATH HALVORA_ASSETS_DIR)
# Where the tree keeps the fonts' licences; an install puts them with its other
# documentation instead
set(HALVORA_TREE_LICENSES fondid/LICENSES)

# Sets outVar to the files of the tree, each "path in the tree|file it is a copy of".
function(halvora_tree_files outVar)
    set(files "")
    file(GLOB_RECURSE assets CONFIGURE_DEPENDS RELATIVE "${HALVORA_ASSETS_DIR}"
        "${HALVORA_ASSETS_DIR}/pilt/*" "${HALVORA_ASSETS_DIR}/muusika/*" "${HALVORA_ASSETS_DIR}/sfx/*")
    foreach(asset IN LISTS assets)
        list(APPEND files "${asset}|${HALVORA_ASSETS_DIR}/${asset}")
    endforeach()

    set(index "Fonts of this game, each a file of a Debian package under its own licence:\n")
    foreach(entry IN LISTS HALVORA_FONTS)
        halvora_font_fields("${entry}")
        cmake_path(GET fontFile FILENAME fontName)
        list(APPEND files "fondid/${gameName}|${fontFile}"
            "${HALVORA_TREE_LICENSES}/${package}.txt|/usr/share/doc/${package}/copyright")
        string(APPEND index "${gameName}: ${fontName} from ${package}, licence in ${package}.txt\n")
    endforeach()
    # Written only when it changes, so the trees copy it only then
    set(indexFile "${CMAKE_BINARY_DIR}/fonts-index/FONTS.txt")
    file(CONFIGURE OUTPUT "${indexFile}" CONTENT "${index}" @ONLY)
    list(APPEND files "${HALVORA_TREE_LICENSES}/FONTS.txt|${indexFile}")
    set(${outVar} "${files}" PARENT_SCOPE)
endfunction()

# Adds the target (built by default) that copies the tree into dir; sets the
# optional outputsVar to the copies.
function(halvora_tree target dir)
    halvora_tree_files(files)
    set(outputs "")
    foreach(entry IN LISTS files)
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 relative)
        list(GET fields 1 source)
        add_custom_command(OUTPUT "${dir}/${relative}"
            COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}" "${dir}/${relative}"
            DEPENDS "${source}"
            VERBATIM)
        list(APPEND outputs "${dir}/${relative}")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
    if(ARGC GREATER 2)
        set(${ARGV2} "${outputs}" PARENT_SCOPE)
    endif()
endfunction()
