#!/bin/sh
# Builds raylib 6.0, and zlib and libspng for the game's pictures, for the web from
# Debian's source packages, pinned in scripts/sources.sha256, with emscripten into the
# cached prefix .deps/web/prefix, as static libraries. The prefix is built again only
# when the pins, the GLFW compatibility files baked into it, this recipe or
# emscripten's version change. scripts/web.sh runs this once emscripten is
# installed, with the NODE_PATH emcc needs.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
WEBDEPS="$ROOT/.deps/web"
PREFIX="$WEBDEPS/prefix"
# shellcheck source=scripts/apt.sh
. "$ROOT/scripts/apt.sh"
STAMP=$(emcc -dumpversion |
    cache_stamp "$PREFIX" "$ROOT/scripts/sources.sha256" "$ROOT/web/glfw_compat.c" "$ROOT/web/glfw_compat.h" "$0")
if [ -f "$STAMP" ]; then
    exit 0
fi

"$ROOT/scripts/debian-source.sh" "$WEBDEPS/apt" "$WEBDEPS/src" raylib zlib libspng
raysrc=$(unpacked_source "$WEBDEPS/src" raylib)
zlibsrc=$(unpacked_source "$WEBDEPS/src" zlib)
spngsrc=$(unpacked_source "$WEBDEPS/src" libspng)
rm -rf "$WEBDEPS/build" "$PREFIX"

# raylib calls two GLFW 3.3 functions that older GLFW ports of emscripten lack
# (Debian 12's 3.1.6 has GLFW 3.2; the port has them since 3.1.51). There a
# force-included header declares them and the library gets no-ops; a port that
# has them keeps its own. A program that calls both links only with such a port.
mkdir -p "$WEBDEPS/build/probe"
printf '%s\n' '#include <GLFW/glfw3.h>' 'int main(void) {' '    glfwSetWindowAttrib(0, 0, 0);' \
    '    return glfwSetWindowContentScaleCallback(0, 0) != 0;' '}' >"$WEBDEPS/build/probe/glfw.c"
compat=yes
if emcc -sUSE_GLFW=3 -include "$ROOT/web/glfw_compat.h" "$WEBDEPS/build/probe/glfw.c" \
    -o "$WEBDEPS/build/probe/glfw.js" >/dev/null 2>&1; then
    compat=
fi
# Screen capture stays off as on the desktop
emcmake cmake -S "$raysrc" -B "$WEBDEPS/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DPLATFORM=Web -DBUILD_EXAMPLES=OFF -DCUSTOMIZE_BUILD=OFF \
    -DCMAKE_C_FLAGS="${compat:+-include $ROOT/web/glfw_compat.h }-DSUPPORT_SCREEN_CAPTURE=0"
cmake --build "$WEBDEPS/build" -j "$(nproc)"
cmake --install "$WEBDEPS/build"
if [ -n "$compat" ]; then
    emcc -O2 -c "$ROOT/web/glfw_compat.c" -o "$WEBDEPS/build/glfw_compat.o"
    emar rs "$PREFIX/lib/libraylib.a" "$WEBDEPS/build/glfw_compat.o"
    echo "web: emscripten's GLFW port lacks two GLFW 3.3 functions; no-ops from web/glfw_compat.c"
fi

# zlib with its own configure, in its freshly unpacked source tree
(cd "$zlibsrc" && emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j "$(nproc)" libz.a &&
    emmake make install)

# libspng as Debian builds its libspng0: no architecture-specific code, here none to
# have, on the zlib above
emcmake cmake -S "$spngsrc" -B "$WEBDEPS/build/spng" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DSPNG_SHARED=OFF -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF -DENABLE_OPT=OFF \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
cmake --build "$WEBDEPS/build/spng" -j "$(nproc)"
cmake --install "$WEBDEPS/build/spng"

touch "$STAMP"
echo "web: raylib, zlib and libspng for the web are in $PREFIX"
