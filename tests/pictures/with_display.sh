#!/bin/sh
# Runs a program on a private X display of its own, which it gives back after.
# Usage: with_display.sh PROGRAM [ARGUMENT...]
set -eu
work=$(mktemp -d /tmp/halvora-display.XXXXXX)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
# Xvfb writes its number once it listens
display=
for _ in $(seq 200); do
    display=$(cat "$work/display" 2>/dev/null) || display=
    [ -n "$display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
done
[ -n "$display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
DISPLAY=":$display" "$@"
