#!/bin/sh
# Sets up, builds and starts the game in its run-time tree.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
cd "$ROOT/build/stage"
exec ./halvora
