#!/bin/bash
# The docs' pictures and figures come from the build: every picture in
# docs/screenshots must match the one the end-to-end and browser tests took in
# this run, and the table of the page's sizes in docs/browser.md must hold what
# the browser build printed. scripts/docs.sh refreshes both after a test run:
# with --refresh, this copies each picture that fails the check over the docs'
# one. A picture whose scenario failed is neither compared nor copied. Every
# page, picture and heading that the README and docs/ link to must exist.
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
# The page that shows the sizes; scripts/docs.sh writes the same page
sizesPage=docs/browser.md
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

# The rows for the page's files, as the browser build printed them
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
        row=$(grep -F -- "|$label|" "$source/$sizesPage" | head -n 1)
        IFS='|' read -r _ _ rowBytes rowGzipped _ <<<"$row"
        if [ -z "$row" ] || [ "$(number "$bytes")" != "$(number "$rowBytes")" ] ||
            [ "$(number "$gzipped")" -gt "$(($(number "$rowGzipped") + 16))" ] ||
            [ "$(number "$gzipped")" -lt "$(($(number "$rowGzipped") - 16))" ]; then
            fail "$sizesPage's row for$label is '$row', the build's '|$label|$bytes|$gzipped|'"
        fi
    done <"$sizes"
    [ "$failures" != "$before" ] || echo "$sizesPage's sizes are the build's"
fi

# The links of the README and docs/: every page and picture they name exists, and
# so does every heading named after a #, as the page's anchor (lower case, spaces as
# hyphens, other signs left out)
unfenced()
{
    awk '/^```/ { fenced = !fenced; next } !fenced' "$1"
}
anchors()
{
    unfenced "$1" | awk '/^#+ / { sub(/^#+ /, ""); $0 = tolower($0); gsub(/[^a-z0-9 _-]/, ""); gsub(/ /, "-"); print }'
}
before=$failures
for page in "$source/README.md" "$source"/docs/*.md; do
    name=${page#"$source"/}
    for link in $(unfenced "$page" | grep -o '](\([^)]*\))' | sed 's/^](//; s/)$//'); do
        case "$link" in http://* | https://* | mailto:*) continue ;; esac
        target=$page
        [ "${link%%#*}" = "" ] || target=$(dirname "$page")/${link%%#*}
        if [ ! -e "$target" ]; then
            fail "$name links to $link: no such file"
        elif [ "${link#*#}" != "$link" ] && ! anchors "$target" | grep -q -x -F -- "${link#*#}"; then
            fail "$name links to $link: no such heading"
        fi
    done
done
[ "$failures" != "$before" ] || echo "every link of the README and docs/ leads to a page, picture or heading"

[ "$skipped" = 0 ] || echo "$skipped pictures not compared: their scenarios failed"
if [ "$failures" -gt 0 ]; then
    echo "$failures differences: scripts/docs.sh refreshes docs/screenshots and the sizes in $sizesPage"
    exit 1
fi
