#!/bin/bash
# Installs the game into a temporary prefix, answers --help, --version and wrong
# arguments from there, and plays the installed launcher from an unrelated
# directory under Xvfb.
# Usage: install_e2e.sh BUILD_DIR SHOT_DIR
. "$(dirname "$0")/../e2e/harness.sh"
. "$(dirname "$0")/played.sh"
build=$1
e2e_setup "$build/stage" "$2"
prefix=$(mktemp -d /tmp/halvora-prefix.XXXXXX)
trap 'e2e_cleanup; rm -rf "$prefix"' EXIT INT TERM
cmake --install "$build" --prefix "$prefix" >"$E2E_WORK/install.log" || e2e_fail "install: $(cat "$E2E_WORK/install.log")"
launcher=$prefix/bin/halvora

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
done <<'CASES'
--help|0|out|Usage: halvora [--help | --version]
--version|0|out|halvora 0.0.1
-x|2|err|halvora: unknown argument '-x' (try 'halvora --help')
play|2|err|halvora: unknown argument 'play' (try 'halvora --help')
--help --version|2|err|halvora: unknown argument '--version' (try 'halvora --help')
CASES
[ "$("$launcher" --version | wc -l)" = 1 ] || e2e_fail "--version prints more than one line"

INSTALL_WM_CLASS=$(install_wm_class "$prefix/share/applications/halvora.desktop")
install_play_like_stage installed "$launcher"
