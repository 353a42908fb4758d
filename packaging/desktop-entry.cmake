# Writes the desktop entry OUT from IN with the launcher's absolute path LAUNCHER
# in Exec, so a desktop starts the game without looking on PATH (a new ~/.local/bin
# joins PATH only at the next login).
# Usage: cmake -DIN=... -DOUT=... -DLAUNCHER=... -P desktop-entry.cmake
set(HALVORA_EXEC "${LAUNCHER}")
if(NOT LAUNCHER MATCHES "^[A-Za-z0-9/._+-]+$")
    # Quoted, with the escapes of the desktop entry format for what stays special inside quotes
    string(REPLACE "\\" "\\\\\\\\" HALVORA_EXEC "${HALVORA_EXEC}")
    foreach(special "\"" "`" "$")
        string(REPLACE "${special}" "\\\\${special}" HALVORA_EXEC "${HALVORA_EXEC}")
    endforeach()
    string(REPLACE "%" "%%" HALVORA_EXEC "${HALVORA_EXEC}")
    set(HALVORA_EXEC "\"${HALVORA_EXEC}\"")
endif()
configure_file("${IN}" "${OUT}" @ONLY)
