#!/bin/sh
# Builds the browser version into build-web/page/: halvora.html, its .js, its .wasm
# and the asset tree preloaded as halvora.data, the music beside it, the manifest,
# the service worker and compressed copies. Installs the web tools first:
# Debian's emscripten, chromium and node-acorn; fonttools (pyftsubset cuts the
# page's fonts) and brotli; openbox, Xvfb, xprop and xdotool
# for the fullscreen test, which needs a headful Chromium under a window manager;
# and the browser tests' puppeteer-core (it drives Debian's Chromium and downloads
# no browser) and pngjs (it reads their screenshots) from npm through the lock
# file, again only when the lock file changes. raylib 6.0 is built for the web
# from Debian's source package into .deps/web once (scripts/raylib-web.sh); later
# runs skip it.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/apt.sh
. "$ROOT/scripts/apt.sh"

# The fonts the tree copies come from font_packages
PACKAGES="
$SOURCE_BUILD_PACKAGES
emscripten node-acorn chromium openbox xvfb x11-utils xdotool
fonttools brotli
"
# npm comes with the machine's own Node; Debian's npm only where there is none
npm=
command -v npm >/dev/null 2>&1 || npm=npm
# shellcheck disable=SC2046,SC2086
install_packages web $PACKAGES $(font_packages) $npm

# emcc's optimizer runs on the machine's Node, which has to find Debian's acorn
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH

# npm ci starts node_modules afresh, which takes the stamp of the last one along
modules="$ROOT/tests/web/node_modules"
stamp=$(cache_stamp "$modules" "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" </dev/null)
if [ ! -f "$stamp" ]; then
    (cd "$ROOT/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    touch "$stamp"
fi

"$ROOT/scripts/raylib-web.sh"

emcmake cmake -S "$ROOT/web" -B "$ROOT/build-web" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DHALVORA_WEB_PREFIX="$ROOT/.deps/web/prefix" >/dev/null
cmake --build "$ROOT/build-web" -j "$(nproc)"
