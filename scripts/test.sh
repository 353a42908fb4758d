#!/bin/sh
# Sets up, builds and runs the tests: with no arguments every test but the two
# long tables (the frame-scripted tests against the raylib double, the asset
# checks, the end-to-end tests with the real game under Xvfb, the installs and the
# browser build in headless Chromium), else the tests that the ctest arguments
# select, for example -R MenuTest or -L e2e. The browser build and its tools
# (scripts/web.sh) are set up only when a selected test opens the page.
# Usage: test.sh [CTEST_ARGUMENT...]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
    # The whole damage table, one file at a time, and the rest of the monitor table are
    # long: they run on their own (-L damage-full, -L monitors-full)
    set -- -LE 'damage-full|monitors-full'
fi
"$ROOT/scripts/build.sh" --tests
cd "$ROOT/build"
# The tests that open the page carry the label web or docs; they look for Node as
# they run, so build/ is configured without it
if ctest -N "$@" -L '^(web|docs)$' | grep -q '^Total Tests: [1-9]'; then
    "$ROOT/scripts/web.sh"
fi
ctest --output-on-failure -j "$(nproc)" "$@"
