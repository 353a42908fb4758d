#!/bin/sh
# Sets up, builds and runs every test: the frame-scripted tests against the raylib
# double, the asset checks and the end-to-end tests with the real game under Xvfb.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
cd "$ROOT/build"
if [ $# -eq 0 ]; then
    # The whole damage table, one file at a time, is long: it runs on its own (-L damage-full)
    set -- -LE damage-full
fi
ctest --output-on-failure -j "$(nproc)" "$@"
