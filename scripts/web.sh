#!/bin/sh
# Builds the browser version into build-web/page/: halvora.html, its .js, its .wasm
# and the asset tree preloaded as halvora.data. Installs the web tools first:
# Debian's emscripten, chromium and node-acorn; openbox, Xvfb, xprop and xdotool
# for the fullscreen test, which needs a headful Chromium under a window manager;
# and puppeteer-core for the browser tests from npm through its lock file (it
# drives Debian's Chromium and downloads no browser). raylib 6.0 is built for the web from Debian's source package into
# .deps/web once; later runs skip it.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
WEBDEPS="$ROOT/.deps/web"
PREFIX="$WEBDEPS/prefix"
# raylib for the web is rebuilt whenever the pinned sources, the GLFW compatibility
# files baked into it or this script change
STAMP="$PREFIX/.halvora-$(cat "$ROOT/scripts/sources.sha256" "$ROOT/web/glfw_compat.c" "$ROOT/web/glfw_compat.h" "$0" |
    sha256sum | cut -c1-16)"

PACKAGES="
ca-certificates debian-archive-keyring dpkg-dev xz-utils make cmake
emscripten node-acorn chromium openbox xvfb x11-utils xdotool
fonts-sil-andika fonts-leckerli-one fonts-lato fonts-paratype
"

SUDO=
if [ "$(id -u)" != 0 ]; then
    SUDO=sudo
fi

installed()
{
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=
for p in $PACKAGES; do
    installed "$p" || missing="$missing $p"
done
# npm comes with the machine's own Node; Debian's npm only where there is none
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
    echo "web: installing$missing"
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

# emcc's optimizer runs on the machine's Node, which has to find Debian's acorn
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH

(cd "$ROOT/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)

if [ ! -f "$STAMP" ]; then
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
fi

emcmake cmake -S "$ROOT/web" -B "$ROOT/build-web" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DHALVORA_WEB_PREFIX="$PREFIX" >/dev/null
cmake --build "$ROOT/build-web" -j "$(nproc)"
