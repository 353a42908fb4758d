# raylib for the game, the same two targets on either platform:
#   raylib_headers  the headers alone, for code that is linked to either raylib or
#                   the test double
#   raylib_real     raylib itself, with what it needs to link
#   spng_library    libspng, which decodes the game's PNG pictures (src/resources/png.cpp)
# On the desktop raylib and GLFW come from the bootstrap's prefix
# (scripts/bootstrap.sh) and libspng is Debian's libspng-dev, linked as Debian ships
# it; in the browser build raylib is the one built for the web (scripts/web.sh) on
# emscripten's own GLFW, and libspng and its zlib are static libraries built beside
# it from Debian's sources.
set(depsDir "${CMAKE_CURRENT_LIST_DIR}/../.deps")
cmake_path(NORMAL_PATH depsDir)
if(EMSCRIPTEN)
    set(HALVORA_WEB_PREFIX "${depsDir}/web/prefix" CACHE PATH "raylib built for the web")
    set(raylibPrefix "${HALVORA_WEB_PREFIX}")
else()
    set(HALVORA_DEPS_PREFIX "${depsDir}/prefix" CACHE PATH "raylib and GLFW prefix")
    set(raylibPrefix "${HALVORA_DEPS_PREFIX}")
endif()
find_path(RAYLIB_INCLUDE_DIR raylib.h PATHS "${raylibPrefix}/include" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_library(RAYLIB_LIBRARY libraylib.a PATHS "${raylibPrefix}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(NOT EMSCRIPTEN)
    # SDL's game controller database, Linux lines, put beside raylib by the bootstrap
    find_file(HALVORA_GAMEPAD_DATABASE gamecontrollerdb.txt PATHS "${raylibPrefix}/share/halvora" NO_DEFAULT_PATH
        REQUIRED)
endif()

add_library(raylib_headers INTERFACE)
target_include_directories(raylib_headers SYSTEM INTERFACE "${RAYLIB_INCLUDE_DIR}")

add_library(raylib_real INTERFACE)
if(EMSCRIPTEN)
    # ASYNCIFY lets the screens keep their blocking loops: the browser gets its turn
    # after each EndDrawing (web/frame_yield.c). Screens run nested inside the menu's
    # frame, so the saved call stack gets more room than the 4 KiB default.
    target_link_libraries(raylib_real INTERFACE raylib_headers "${RAYLIB_LIBRARY}")
    target_link_options(raylib_real INTERFACE -sUSE_GLFW=3 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
        -sALLOW_MEMORY_GROWTH=1)
else()
    find_library(GLFW_LIBRARY libglfw3.a PATHS "${raylibPrefix}/lib" NO_DEFAULT_PATH REQUIRED)
    find_package(Threads REQUIRED)
    find_package(OpenGL REQUIRED)
    find_package(X11 REQUIRED)
    target_link_libraries(raylib_real INTERFACE raylib_headers "${RAYLIB_LIBRARY}" "${GLFW_LIBRARY}"
        OpenGL::GL X11::X11 Threads::Threads ${CMAKE_DL_LIBS} m rt)
endif()

add_library(spng_library INTERFACE)
if(EMSCRIPTEN)
    find_path(SPNG_INCLUDE_DIR spng.h PATHS "${raylibPrefix}/include" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    find_library(SPNG_LIBRARY libspng_static.a PATHS "${raylibPrefix}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
        REQUIRED)
    find_library(ZLIB_LIBRARY libz.a PATHS "${raylibPrefix}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    target_compile_definitions(spng_library INTERFACE SPNG_STATIC)
    target_link_libraries(spng_library INTERFACE "${SPNG_LIBRARY}" "${ZLIB_LIBRARY}")
else()
    find_path(SPNG_INCLUDE_DIR spng.h REQUIRED)
    find_library(SPNG_LIBRARY spng REQUIRED)
    target_link_libraries(spng_library INTERFACE "${SPNG_LIBRARY}")
endif()
target_include_directories(spng_library SYSTEM INTERFACE "${SPNG_INCLUDE_DIR}")
