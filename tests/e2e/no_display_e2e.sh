#!/bin/sh
# With no display to open a window on, the game stops at once: exit code 1 and one
# line on stderr naming the cause, within a time limit, for no display named, and
# for an X11 display, a Wayland display or both that nobody serves; on stdout
# nothing but raylib's warnings.
# Usage: no_display_e2e.sh STAGE_DIR
set -eu
cd "$1"
out=$(mktemp)
trap 'rm -f "$out" "$out.stdout"' EXIT

# A display number with no server behind it, and a Wayland socket path that does not exist
n=917
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
wayland=$out.wayland

check()
{
    expected=$1
    shift
    status=0
    env "$@" timeout 20 ./halvora >"$out.stdout" 2>"$out" || status=$?
    # Only what went wrong on stdout: raylib's warnings, no information lines
    if grep -v -E '^(WARNING|ERROR|FATAL): ' "$out.stdout" >&2; then
        echo "FAIL: the lines above, on stdout besides warnings ($*)" >&2
        exit 1
    fi
    if [ "$status" -ne 1 ]; then
        echo "FAIL: exit code $status, expected 1 ($*)" >&2
        cat "$out" >&2
        exit 1
    fi
    if [ "$(cat "$out")" != "$expected" ] || [ "$(wc -l <"$out")" -ne 1 ]; then
        echo "FAIL: stderr was:" >&2
        cat "$out" >&2
        echo "expected: $expected" >&2
        exit 1
    fi
    echo "ok: $*"
}

check "halvora: cannot open a window: no display (neither WAYLAND_DISPLAY nor DISPLAY is set)" -u DISPLAY -u WAYLAND_DISPLAY
check "halvora: cannot open a window: cannot connect to display :$n" -u WAYLAND_DISPLAY DISPLAY=":$n"
check "halvora: cannot open a window: cannot connect to Wayland display $wayland" -u DISPLAY WAYLAND_DISPLAY="$wayland"
check "halvora: cannot open a window: cannot connect to Wayland display $wayland nor to display :$n" \
    WAYLAND_DISPLAY="$wayland" DISPLAY=":$n"
