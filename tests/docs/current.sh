#!/bin/bash
# The README's pictures and figures come from the build: every picture in
# docs/screenshots must match the one the end-to-end and browser tests took in
# this run, and the README's table of the page's sizes must hold what the
# browser build printed. scripts/docs.sh refreshes both after a test run.
# Usage: current.sh SOURCE_DIR SHOT_DIR SIZES_FILE
set -eu
source=$1
shots=$2
sizes=$3
failures=0
fail()
{
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# How each picture is held to the fresh one. exact: a still screen, drawn the
# same every run; at most a 1 % difference of colour in any pixel. moving: taken
# during play, where the time shown and where the player stands differ from run
# to run; the same size, and at most the given share of pixels differing.
kind()
{
    case "$1" in
    game-stage*) echo "moving 1" ;;
    web-stage*) echo "moving 1" ;;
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
    docSize=$(identify -format '%wx%h' "$doc")
    shotSize=$(identify -format '%wx%h' "$shot")
    if [ "$docSize" != "$shotSize" ]; then
        fail "$name: $docSize in docs, $shotSize from the tests"
        continue
    fi
    read -r how share <<<"$(kind "$name")"
    differing=$(compare -metric AE -fuzz 1% "$doc" "$shot" null: 2>&1 || true)
    case "$how" in
    exact)
        [ "$differing" = 0 ] || fail "$name: $differing pixels differ from the tests' picture"
        ;;
    moving)
        pixels=$(( ${docSize%x*} * ${docSize#*x} ))
        [ "$((differing * 100))" -le "$((pixels * share))" ] ||
            fail "$name: $differing of $pixels pixels differ from the tests' picture (more than $share %)"
        ;;
    esac
    echo "$name: $how, $differing pixels differ"
done

# The README's rows for the page's files, as the browser build printed them
if [ ! -f "$sizes" ]; then
    fail "no $sizes: the browser build (scripts/web.sh) prints the sizes"
else
    while IFS= read -r row; do
        grep -q -x -F -- "$row" "$source/README.md" || fail "the README lacks the row '$row'"
    done <"$sizes"
    echo "the README's sizes are the build's"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures differences from the build: scripts/docs.sh refreshes docs/screenshots and the README's sizes"
    exit 1
fi
