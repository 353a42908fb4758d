# Writes the page's service worker, service_worker.js, from WORKER with the page's
# version and its files, then a brotli and a gzip copy beside each file that
# compresses (the pictures and music are compressed already).
# Usage: cmake -DPAGE=... -DVERSION=... -DWORKER=... -P offline.cmake
set(files halvora.html halvora.js halvora.wasm halvora.data halvora.webmanifest
    halvora-48.png halvora-128.png halvora-256.png muusika/esialgne.mp3 muusika/mangu.mp3)
# The version names the cache: a page whose files differ in any byte is another
set(sums "")
foreach(file IN LISTS files)
    if(NOT EXISTS "${PAGE}/${file}")
        message(FATAL_ERROR "the page has no ${file}")
    endif()
    file(SHA256 "${PAGE}/${file}" sum)
    string(APPEND sums "${sum} ${file}\n")
endforeach()
string(SHA256 checksum "${sums}")
string(SUBSTRING "${checksum}" 0 12 checksum)
list(TRANSFORM files PREPEND "'" OUTPUT_VARIABLE quoted)
list(TRANSFORM quoted APPEND "'")
list(JOIN quoted ", " HALVORA_PAGE_FILES)
set(HALVORA_PAGE_VERSION "${VERSION}-${checksum}")
configure_file("${WORKER}" "${PAGE}/service_worker.js" @ONLY)

foreach(file halvora.html halvora.js halvora.wasm halvora.data halvora.webmanifest service_worker.js)
    execute_process(COMMAND brotli -q 11 -f -k -o "${PAGE}/${file}.br" "${PAGE}/${file}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND gzip -9 -n -c "${PAGE}/${file}" OUTPUT_FILE "${PAGE}/${file}.gz" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "The page's version: ${HALVORA_PAGE_VERSION}")
