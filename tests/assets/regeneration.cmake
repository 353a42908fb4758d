# Regenerates the assets into OUT and compares them, byte for byte and file for
# file, with the committed tree COMMITTED.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${ASSETGEN}" "${OUT}" "${LAME}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "assetgen failed: ${result}")
endif()

file(GLOB_RECURSE made RELATIVE "${OUT}" "${OUT}/*")
file(GLOB_RECURSE committed RELATIVE "${COMMITTED}"
    "${COMMITTED}/pilt/*" "${COMMITTED}/muusika/*" "${COMMITTED}/sfx/*" "${COMMITTED}/icons/*")
list(SORT made)
list(SORT committed)
if(NOT made STREQUAL committed)
    message(FATAL_ERROR "the generator makes\n  ${made}\nbut assets/ holds\n  ${committed}")
endif()

set(changed "")
foreach(file IN LISTS made)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${file}" "${COMMITTED}/${file}"
        RESULT_VARIABLE differs)
    if(differs)
        list(APPEND changed "${file}")
    endif()
endforeach()
if(changed)
    message(FATAL_ERROR "regenerated files differ from the committed ones: ${changed}\n"
        "build the 'assets' target and commit the result")
endif()
list(LENGTH made count)
message(STATUS "all ${count} generated files match")
