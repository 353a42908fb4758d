#!/bin/sh
# Builds static GLFW 3.4 and raylib 6.0 from Debian's source packages, pinned in
# scripts/sources.sha256, with our patches to them (scripts/patches/PACKAGE/, in
# the order of each series file), into the cached prefix .deps/prefix, and puts
# SDL's game controller database for Linux from libsdl2's source package there.
# libspng's source is unpacked beside them for the fuzz targets (tests/fuzz), which
# build it with the sanitizers; the game links Debian's libspng-dev.
# The prefix is built again only when the pins, the patches or this recipe
# change. scripts/bootstrap.sh runs this once the tools it needs are installed.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEPS="$ROOT/.deps"
PREFIX="$DEPS/prefix"
PATCHES="$ROOT/scripts/patches"
# shellcheck source=scripts/apt.sh
. "$ROOT/scripts/apt.sh"
STAMP=$(cache_stamp "$PREFIX" "$ROOT/scripts/sources.sha256" "$0" "$PATCHES"/*/* </dev/null)
if [ -f "$STAMP" ]; then
    exit 0
fi

# The pinned sources, from the tree's kept copies (a missing file from the mirror)
rm -rf "$DEPS/build"
rm -f "$PREFIX"/.halvora-*
"$ROOT/scripts/debian-source.sh" "$DEPS/apt" "$DEPS/src" glfw3 raylib libsdl2 libspng

glfwsrc=$(unpacked_source "$DEPS/src" glfw3)
raysrc=$(unpacked_source "$DEPS/src" raylib)
sdlsrc=$(unpacked_source "$DEPS/src" libsdl2)
spngsrc=$(unpacked_source "$DEPS/src" libspng)
jobs=$(nproc)

# Our patches, as Debian keeps its own: one file a fault, each saying why
apply_patches() {
    while read -r patch; do
        patch -d "$2" -p1 --quiet <"$PATCHES/$1/$patch"
    done <"$PATCHES/$1/series"
}
apply_patches glfw3 "$glfwsrc"
apply_patches raylib "$raysrc"

# SDL's mapping lines for Linux pads, the ones SDL 2 builds in on Linux, for the
# game to give GLFW at start-up. Of the pairs that differ by SDL's button-label
# hint, the line that maps the buttons by their place is kept (A is the bottom
# button, as SDL 3 and Steam map Nintendo-style pads by default).
sdldb="$sdlsrc/src/joystick/SDL_gamecontrollerdb.h"
mkdir -p "$PREFIX/share/halvora"
{
    echo "# SDL $(basename "$sdlsrc" | sed 's/^libsdl2-//'), src/joystick/SDL_gamecontrollerdb.h: the Linux lines (zlib licence)"
    sed -n '/^#if defined(SDL_JOYSTICK_LINUX)/,/^#endif/p' "$sdldb" |
        sed -n 's/^[[:space:]]*"\([0-9a-f]\{32\},[^"]*\)".*$/\1/p' |
        grep -v 'hint:SDL_GAMECONTROLLER_USE_BUTTON_LABELS:=1'
} >"$PREFIX/share/halvora/gamecontrollerdb.txt"
if [ "$(grep -c '^[0-9a-f]' "$PREFIX/share/halvora/gamecontrollerdb.txt")" -lt 100 ]; then
    echo "raylib-desktop: no Linux mapping lines found in $sdldb" >&2
    exit 1
fi

# Debian's hardening flags, so the parsers of untrusted asset bytes are built like
# our own code. Debian 12's dpkg does not add stack clash and control-flow
# protection yet, so they are added here as for our own code (the linker marks a
# binary for control-flow protection only when every object it links is marked).
flags() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}
cflags="$(flags CFLAGS) $(flags CPPFLAGS)"
for f in -fstack-clash-protection -fcf-protection; do
    case " $cflags " in *" $f "*) ;; *) cflags="$cflags $f" ;; esac
done
ldflags=$(flags LDFLAGS)
common="-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$PREFIX -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF"

# Both of GLFW's Linux platforms: Wayland where the session names a Wayland
# display, X11 otherwise (GLFW loads the Wayland libraries only then)
# shellcheck disable=SC2086
cmake -S "$glfwsrc" -B "$DEPS/build/glfw" $common \
    -DGLFW_BUILD_X11=ON -DGLFW_BUILD_WAYLAND=ON \
    -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
cmake --build "$DEPS/build/glfw" -j "$jobs"
cmake --install "$DEPS/build/glfw"

# F12 screen capture would write files into the game's directory: switch it
# off through config.h's predefined value (CUSTOMIZE_BUILD would also turn on
# the custom frame control, which stops EndDrawing from polling).
# shellcheck disable=SC2086
cmake -S "$raysrc" -B "$DEPS/build/raylib" $common \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DPLATFORM=Desktop -DUSE_EXTERNAL_GLFW=ON \
    -DWITH_PIC=ON -DBUILD_EXAMPLES=OFF -DCUSTOMIZE_BUILD=OFF \
    -DCMAKE_C_FLAGS="$cflags -DSUPPORT_SCREEN_CAPTURE=0" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
cmake --build "$DEPS/build/raylib" -j "$jobs"
cmake --install "$DEPS/build/raylib"

# Where the fuzz targets (tests/fuzz) find the sources they build with the sanitizers
mkdir -p "$PREFIX/share/halvora"
printf '%s\n' "# Written by scripts/raylib-desktop.sh: the unpacked sources of this prefix" \
    "set(HALVORA_RAYLIB_SOURCE_DIR \"$raysrc\")" "set(HALVORA_SPNG_SOURCE_DIR \"$spngsrc\")" \
    >"$PREFIX/share/halvora/sources.cmake"

touch "$STAMP"
echo "bootstrap: raylib and GLFW are in $PREFIX"
