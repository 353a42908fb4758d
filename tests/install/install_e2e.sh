#!/bin/bash
# Installs the game into a temporary prefix, answers --help, --version and wrong
# arguments from there, and plays the installed launcher from an unrelated
# directory under Xvfb, and starts its desktop entry as a desktop does.
# Usage: install_e2e.sh BUILD_DIR SHOT_DIR
. "$(dirname "$0")/../e2e/harness.sh"
. "$(dirname "$0")/played.sh"
build=$1
e2e_setup "$build/stage" "$2"
prefix=$(mktemp -d /tmp/halvora-prefix.XXXXXX)
trap 'e2e_cleanup; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$E2E_WORK/install.log" || e2e_fail "install: $(cat "$E2E_WORK/install.log")"
launcher=$prefix/bin/halvora
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# Arguments, exit code, the stream that answers and its first line. Without a
# display: none of them may try to open a window.
while IFS='|' read -r arguments code stream line; do
    [ -n "$code" ] || continue
    set +e
    # shellcheck disable=SC2086
    (cd / && env -u DISPLAY "$launcher" $arguments) >"$E2E_WORK/out" 2>"$E2E_WORK/err"
    got=$?
    set -e
    other=err
    [ "$stream" = err ] && other=out
    [ "$got" = "$code" ] || e2e_fail "halvora $arguments: exit code $got, expected $code"
    [ "$(head -n 1 "$E2E_WORK/$stream")" = "$line" ] ||
        e2e_fail "halvora $arguments: std$stream starts '$(head -n 1 "$E2E_WORK/$stream")', expected '$line'"
    [ ! -s "$E2E_WORK/$other" ] || e2e_fail "halvora $arguments: unexpected std$other: $(cat "$E2E_WORK/$other")"
    [ "$stream" = out ] || [ "$(wc -l <"$E2E_WORK/err")" = 1 ] || e2e_fail "halvora $arguments: more than one line of error"
    echo "halvora $arguments: exit $got"
done <<CASES
--help|0|out|Usage: halvora [-h | --help | --version]
-h|0|out|Usage: halvora [-h | --help | --version]
--version|0|out|halvora $version
-x|2|err|halvora: unknown argument '-x' (try 'halvora --help')
play|2|err|halvora: unknown argument 'play' (try 'halvora --help')
--help --version|2|err|halvora: unknown argument '--version' (try 'halvora --help')
CASES
[ "$("$launcher" --version | wc -l)" = 1 ] || e2e_fail "--version prints more than one line"
# Each option's description starts in the same column, two spaces or more after it
columns=$("$launcher" --help | awk '/^ +-/ { print match($0, /[^ ]  +[^ ]/) ? RSTART + RLENGTH - 1 : "none" }' | sort -u)
if [ -z "$columns" ] || [ "$(echo "$columns" | wc -l)" != 1 ] || [ "$columns" = none ]; then
    e2e_fail "halvora --help: the options' descriptions start in columns $(echo "$columns" | tr '\n' ' ')"
fi

INSTALL_WM_CLASS=$(install_wm_class "$prefix/share/applications/halvora.desktop")
install_play_like_stage installed "$launcher"

# The installed desktop entry, started as a desktop starts it: from $HOME, in a
# clean environment whose PATH lacks the prefix (a new ~/.local/bin joins PATH
# only at the next login)
entry=$prefix/share/applications/halvora.desktop
desktop-file-validate "$entry" || e2e_fail "desktop-file-validate $entry"
home=$E2E_WORK/home
mkdir "$home"
# The frame-step preload rides along, so the harness can count the game's frames
E2E_FRAME_COUNT=$E2E_WORK/frames
rm -f "$E2E_FRAME_COUNT"
(cd "$home" && env -i HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" PULSE_SERVER="$PULSE_SERVER" \
    PATH=/usr/local/bin:/usr/bin:/bin LD_PRELOAD="$E2E_FRAME_STEP" E2E_FRAME_COUNT_FILE="$E2E_FRAME_COUNT" \
    gio launch "$entry") >"$E2E_WORK/gio.log" 2>&1 ||
    e2e_fail "gio launch: $(cat "$E2E_WORK/gio.log")"
E2E_WINDOW=$(timeout 20 xdotool search --sync --name '^Halvora$' | head -n 1) || e2e_fail "no window from the desktop entry"
# Not a child of this shell: watched through its window's process id
E2E_GAME=$(xdotool getwindowpid "$E2E_WINDOW")
e2e_await_first_screen
e2e_shot desktop-language
e2e_key Return
e2e_expect_menu desktop-menu
e2e_key Escape
e2e_key j
for _ in $(seq 100); do
    kill -0 "$E2E_GAME" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$E2E_GAME" 2>/dev/null && e2e_fail "the game started from the desktop entry did not end"
E2E_GAME=
differing=$(install_pixels_differing stage-menu desktop-menu)
[ "$differing" = 0 ] || e2e_fail "desktop-menu.png differs from stage-menu.png in $differing pixels"
echo "desktop entry: started with gio launch from \$HOME without the prefix on PATH"
