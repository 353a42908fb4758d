#!/bin/sh
# Sets up, builds and runs every test: the frame-scripted tests against the raylib
# double and the end-to-end tests with the real game under Xvfb.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/bootstrap.sh"
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ROOT/build" -j "$(nproc)"
cd "$ROOT/build"
ctest --output-on-failure -j "$(nproc)" "$@"
