#!/bin/sh
# Installs what building and running the game needs (with --tests: what the tests
# need as well), then builds static GLFW 3.4 and raylib 6.0 from Debian's source
# packages into a cached prefix. A second run with the prefix in place only
# checks the packages.
# Usage: bootstrap.sh [--tests]
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEPS="$ROOT/.deps"
PREFIX="$DEPS/prefix"
# The build is redone whenever the pinned sources or this script change
STAMP="$PREFIX/.halvora-$(cat "$ROOT/scripts/sources.sha256" "$0" | sha256sum | cut -c1-16)"

# Building the game and its run-time tree, and playing it: the compiler, the
# headers raylib and GLFW build against, the sound and OpenGL libraries they open
# at run time, the fonts the tree copies, and the tools that fetch the sources.
GAME_PACKAGES="
ca-certificates debian-archive-keyring dpkg-dev xz-utils pkgconf make g++ cmake
libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev libxext-dev
libgl-dev libgl1-mesa-dri libasound2 libpulse0
fonts-sil-andika fonts-leckerli-one fonts-lato fonts-paratype
"

# Only the tests (scripts/test.sh) and the bench use these, one line per kind of test.
TEST_PACKAGES="
libgtest-dev
valgrind devscripts
clang-14 libclang-rt-14-dev
xvfb xauth xdotool x11-utils imagemagick pulseaudio pulseaudio-utils
sox libsox-fmt-mp3 lame
lintian desktop-file-utils appstream man-db libglib2.0-bin
"

PACKAGES=$GAME_PACKAGES
case "${1:-}" in
--tests) PACKAGES="$GAME_PACKAGES $TEST_PACKAGES" ;;
'') ;;
*)
    echo "usage: bootstrap.sh [--tests]" >&2
    exit 2
    ;;
esac

SUDO=
if [ "$(id -u)" != 0 ]; then
    SUDO=sudo
fi

missing=
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    echo "bootstrap: installing$missing"
    # apt may be busy with another install for a moment
    for attempt in 1 2 3 4 5 6; do
        # shellcheck disable=SC2086
        if $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
            $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing; then
            break
        fi
        [ "$attempt" = 6 ] && exit 1
        sleep 10
    done
fi

if [ -f "$STAMP" ]; then
    exit 0
fi

# The pinned sources, fetched with a private apt state from the machine's own mirror
rm -rf "$DEPS/build"
rm -f "$PREFIX"/.halvora-*
"$ROOT/scripts/debian-source.sh" "$DEPS/apt" "$DEPS/src" glfw3 raylib

glfwsrc=$(ls -d "$DEPS"/src/glfw3-*/)
raysrc=$(ls -d "$DEPS"/src/raylib-*/)
jobs=$(nproc)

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

# shellcheck disable=SC2086
cmake -S "$glfwsrc" -B "$DEPS/build/glfw" $common \
    -DGLFW_BUILD_X11=ON -DGLFW_BUILD_WAYLAND=OFF \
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

touch "$STAMP"
echo "bootstrap: raylib and GLFW are in $PREFIX"
