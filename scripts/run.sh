#!/bin/sh
# Sets up what playing needs, builds the game and its run-time tree and starts
# the game in it.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
cd "$ROOT/build/stage"
exec ./halvora
