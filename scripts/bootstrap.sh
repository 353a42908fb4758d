#!/bin/sh
# Installs what building and running the game needs (with --tests: what the tests
# need as well), then builds static GLFW 3.4 and raylib 6.0 from Debian's source
# packages into a cached prefix (scripts/raylib-desktop.sh). A second run with the
# prefix in place only checks the packages.
# Usage: bootstrap.sh [--tests]
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/apt.sh
. "$ROOT/scripts/apt.sh"

# Building the game and its run-time tree, and playing it: the compiler, the
# headers raylib and GLFW build against (X11's, and Wayland's with its protocol
# compiler), the sound, OpenGL and Wayland libraries they open at run time (ALSA's
# is libasound2t64 since Debian 13; on Wayland GLFW draws through EGL), libspng,
# which decodes the game's pictures (with zlib), the tools that fetch the sources,
# and the fonts the tree copies (font_packages).
GAME_PACKAGES="
$SOURCE_BUILD_PACKAGES pkgconf g++
libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev libxext-dev
libwayland-dev libwayland-bin libxkbcommon-dev wayland-protocols
libgl-dev libgl1-mesa-dri libegl1 libegl-mesa0 libasound2t64|libasound2 libpulse0 libspng-dev zlib1g-dev
"

# Only the tests (scripts/test.sh) and the bench use these, one line per kind of test;
# clang is the release's own (14 on Debian 12, 19 on Debian 13), with its sanitizer
# and libFuzzer runtime.
TEST_PACKAGES="
libgtest-dev
valgrind devscripts
clang libclang-rt-dev
xvfb xauth xdotool x11-utils imagemagick pulseaudio pulseaudio-utils
sox libsox-fmt-mp3 lame
lintian desktop-file-utils appstream man-db libglib2.0-bin
sway grim jq xwayland x11-xserver-utils
pipewire wireplumber pipewire-pulse dbus-daemon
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

# shellcheck disable=SC2046,SC2086
install_packages bootstrap $PACKAGES $(font_packages)
exec "$ROOT/scripts/raylib-desktop.sh"
