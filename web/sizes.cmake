# Prints the size of each file of the page, as is and gzipped (-9), and writes
# the same rows to OUT, in the form of the table in docs/browser.md
# (scripts/docs.sh copies them there).
# Usage: cmake -DPAGE=... -DOUT=... -P sizes.cmake
function(Grouped number result)
    set(text "")
    while(number MATCHES "^([0-9]+)([0-9][0-9][0-9])$")
        set(text ",${CMAKE_MATCH_2}${text}")
        set(number "${CMAKE_MATCH_1}")
    endwhile()
    set(${result} "${number}${text}" PARENT_SCOPE)
endfunction()

set(rows "")
foreach(entry "halvora.wasm|`halvora.wasm`" "halvora.js|`halvora.js`"
    "halvora.data|`halvora.data` (pictures, sounds and fonts, the music beside it)" "halvora.html|`halvora.html`")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 label)
    file(SIZE "${PAGE}/${name}" bytes)
    execute_process(COMMAND gzip -9 -n -c "${PAGE}/${name}" OUTPUT_FILE "${OUT}.gz" COMMAND_ERROR_IS_FATAL ANY)
    file(SIZE "${OUT}.gz" gzipped)
    Grouped(${bytes} bytes)
    Grouped(${gzipped} gzipped)
    string(APPEND rows "| ${label} | ${bytes} | ${gzipped} |\n")
endforeach()
file(REMOVE "${OUT}.gz")
file(WRITE "${OUT}" "${rows}")
message(STATUS "The page's files, in bytes and gzipped (-9):\n${rows}")
