# The loading helpers' sources, listed once for the game's library
# (src/CMakeLists.txt) and the fuzz targets (tests/fuzz/CMakeLists.txt), which
# compile them unchanged. The PNG decoding through libspng is a library of its own
# beside them: the frame-scripted tests put the raylib double's stand-in in its place.
set(HALVORA_RESOURCES_SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/resources.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/font_check.cpp"
)
set(HALVORA_PICTURE_SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/png.cpp"
)
