# The loading helpers' sources, listed once for the game's library
# (src/CMakeLists.txt) and the fuzz targets (tests/fuzz/CMakeLists.txt), which
# compile them unchanged.
set(HALVORA_RESOURCES_SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/resources.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/font_check.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/png.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/inflate.cpp"
)
