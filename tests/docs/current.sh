#!/bin/bash
# The README's pictures and figures come from the build: every picture in
# docs/screenshots must match the one the end-to-end and browser tests took in
# this run, and the README's table of the page's sizes must hold what the
# browser build printed. scripts/docs.sh refreshes both after a test run: with
# --refresh, this copies each picture that fails the check over the docs' one.
# A picture whose scenario failed is neither compared nor copied.
# Usage: current.sh [--refresh] SOURCE_DIR SHOT_DIR SIZES_FILE
set -eu
refresh=
if [ "$1" = --refresh ]; then
    refresh=yes
    shift
fi
source=$1
shots=$2
sizes=$3
failures=0
skipped=0
fail()
{
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# A picture that differs: refreshed, or a failure
differs()
{
    if [ -n "$refresh" ]; then
        cp "$shot" "$doc"
        echo "refreshed $name: $1"
    else
        fail "$name: $1"
    fi
}

# How each picture is held to the fresh one. exact: a still screen, drawn the
# same every run; at most a 1 % difference of colour in any pixel. moving: taken
# during play, where the time shown and where the player stands differ from run
# to run; the same size, and at most the given share of pixels differing.
kind()
{
    case "$1" in
    game-stage* | monitor-*-game.png) echo "moving 1" ;;
    web-stage*) echo "moving 1" ;;
    web-touch-*-page-game.png) echo "moving 2" ;;
    *) echo exact ;;
    esac
}

for doc in "$source"/docs/screenshots/*.png; do
    name=$(basename "$doc")
    shot=$shots/$name
    if [ ! -f "$shot" ]; then
        fail "$name: the tests took no such picture in $shots"
        continue
    fi
    # The end-to-end harness marks the pictures of a scenario that failed (or has not
    # finished): the picture may show anything, and that test is red already
    if [ -f "$shot.failed" ]; then
        echo "$name: not compared, its scenario failed ($(cat "$shot.failed"))"
        skipped=$((skipped + 1))
        continue
    fi
    docSize=$(identify -format '%wx%h' "$doc")
    shotSize=$(identify -format '%wx%h' "$shot")
    if [ "$docSize" != "$shotSize" ]; then
        differs "$docSize in docs, $shotSize from the tests"
        continue
    fi
    read -r how share <<<"$(kind "$name")"
    differing=$(compare -metric AE -fuzz 1% "$doc" "$shot" null: 2>&1 || true)
    case "$how" in
    exact)
        [ "$differing" = 0 ] || differs "$differing pixels differ from the tests' picture"
        ;;
    moving)
        pixels=$(( ${docSize%x*} * ${docSize#*x} ))
        [ "$((differing * 100))" -le "$((pixels * share))" ] ||
            differs "$differing of $pixels pixels differ from the tests' picture (more than $share %)"
        ;;
    esac
    echo "$name: $how, $differing pixels differ"
done

# The README's rows for the page's files, as the browser build printed them
number()
{
    echo "$1" | tr -d ', '
}
if [ -n "$refresh" ]; then
    exit "$failures"
elif [ ! -f "$sizes" ]; then
    fail "no $sizes: the browser build (scripts/web.sh) prints the sizes"
else
    # The bytes exactly; gzipped within 16 bytes, as emscripten's file packager
    # writes a random package id into halvora.js on every build
    before=$failures
    while IFS='|' read -r _ label bytes gzipped _; do
        readme=$(grep -F -- "|$label|" "$source/README.md" | head -n 1)
        IFS='|' read -r _ _ readmeBytes readmeGzipped _ <<<"$readme"
        if [ -z "$readme" ] || [ "$(number "$bytes")" != "$(number "$readmeBytes")" ] ||
            [ "$(number "$gzipped")" -gt "$(($(number "$readmeGzipped") + 16))" ] ||
            [ "$(number "$gzipped")" -lt "$(($(number "$readmeGzipped") - 16))" ]; then
            fail "the README's row for$label is '$readme', the build's '|$label|$bytes|$gzipped|'"
        fi
    done <"$sizes"
    [ "$failures" != "$before" ] || echo "the README's sizes are the build's"
fi

[ "$skipped" = 0 ] || echo "$skipped pictures not compared: their scenarios failed"
if [ "$failures" -gt 0 ]; then
    echo "$failures differences from the build: scripts/docs.sh refreshes docs/screenshots and the README's sizes"
    exit 1
fi
