#!/bin/sh
# Sets up, builds and runs every test: the frame-scripted tests against the raylib
# double, the asset checks and the end-to-end tests with the real game under Xvfb.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
cd "$ROOT/build"
ctest --output-on-failure -j "$(nproc)" "$@"
