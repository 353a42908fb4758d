#!/bin/sh
# Sets up and builds the game, then makes its Debian package in build/, with the
# last commit's time on every file so that the same commit gives the same package.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
cd "$ROOT/build"
exec cpack
