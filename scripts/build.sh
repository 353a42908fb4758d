#!/bin/sh
# Sets up (scripts/bootstrap.sh) and builds into build/: the game and its run-time
# tree, or with --tests everything, the tests and the bench included.
# Usage: build.sh [--tests]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --tests ]; then
    "$ROOT/scripts/bootstrap.sh" --tests
    cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVORA_TESTS=ON >/dev/null
    cmake --build "$ROOT/build" -j "$(nproc)"
    exit 0
fi
"$ROOT/scripts/bootstrap.sh"
# A new build tree leaves the tests out, as their tools are not installed; one
# that the test command set up keeps them.
tests=
[ -f "$ROOT/build/CMakeCache.txt" ] || tests=-DHALVORA_TESTS=OFF
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo $tests >/dev/null
cmake --build "$ROOT/build" -j "$(nproc)" --target halvora stage packaging
