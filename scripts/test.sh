#!/bin/sh
# Sets up, builds and runs every test: the frame-scripted tests against the raylib
# double, the asset checks, the end-to-end tests with the real game under Xvfb and
# the browser build in headless Chromium (built by scripts/web.sh).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# The web tools (Node among them) first: configuring build/ looks for what the
# tests run.
"$ROOT/scripts/web.sh"
"$ROOT/scripts/build.sh" --tests
cd "$ROOT/build"
if [ $# -eq 0 ]; then
    # The whole damage table, one file at a time, and the rest of the monitor table are
    # long: they run on their own (-L damage-full, -L monitors-full)
    set -- -LE 'damage-full|monitors-full'
fi
ctest --output-on-failure -j "$(nproc)" "$@"
