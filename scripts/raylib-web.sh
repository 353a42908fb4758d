#!/bin/sh
# Builds raylib 6.0 for the web from Debian's source package, pinned in
# scripts/sources.sha256, with emscripten into the cached prefix .deps/web/prefix.
# The prefix is built again only when the pins, the GLFW compatibility files baked
# into it or this recipe change. scripts/web.sh runs this once emscripten is
# installed, with the NODE_PATH emcc needs.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
WEBDEPS="$ROOT/.deps/web"
PREFIX="$WEBDEPS/prefix"
STAMP="$PREFIX/.halvora-$(cat "$ROOT/scripts/sources.sha256" "$ROOT/web/glfw_compat.c" "$ROOT/web/glfw_compat.h" "$0" |
    sha256sum | cut -c1-16)"
if [ -f "$STAMP" ]; then
    exit 0
fi

"$ROOT/scripts/debian-source.sh" "$WEBDEPS/apt" "$WEBDEPS/src" raylib
raysrc=$(ls -d "$WEBDEPS"/src/raylib-*/)
rm -rf "$WEBDEPS/build" "$PREFIX"

# emscripten's GLFW port is 3.2: two 3.3 functions that raylib calls are
# declared by a force-included header and defined as no-ops in the library.
# Screen capture stays off as on the desktop.
emcmake cmake -S "$raysrc" -B "$WEBDEPS/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DPLATFORM=Web -DBUILD_EXAMPLES=OFF -DCUSTOMIZE_BUILD=OFF \
    -DCMAKE_C_FLAGS="-include $ROOT/web/glfw_compat.h -DSUPPORT_SCREEN_CAPTURE=0"
cmake --build "$WEBDEPS/build" -j "$(nproc)"
cmake --install "$WEBDEPS/build"
emcc -O2 -c "$ROOT/web/glfw_compat.c" -o "$WEBDEPS/build/glfw_compat.o"
emar rs "$PREFIX/lib/libraylib.a" "$WEBDEPS/build/glfw_compat.o"

touch "$STAMP"
echo "web: raylib for the web is in $PREFIX"
