#!/bin/sh
# Runs a program on a private X display of its own (1280x720 unless given), which
# it gives back after; the program's exit code is this script's.
# Usage: with_display.sh [--size WxH] PROGRAM [ARGUMENT...]
set -eu
size=1280x720
if [ "${1:-}" = --size ]; then
    size=$2
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: with_display.sh [--size WxH] PROGRAM [ARGUMENT...]" >&2; exit 2; }
# shellcheck source=tests/kit/display.sh
. "$(dirname "$0")/display.sh"
work=$(mktemp -d /tmp/halvora-display.XXXXXX)
trap 'kit_stop_xvfb; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
kit_start_xvfb "$size" "$work" || { echo "FAIL: $KIT_ERROR" >&2; exit 1; }
status=0
"$@" || status=$?
exit "$status"
