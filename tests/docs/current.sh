#!/bin/bash
# The docs' pictures and figures come from the build: every picture in
# docs/screenshots must match the one the end-to-end and browser tests took in
# this run, and the table of the page's sizes in docs/browser.md must hold what
# the browser build printed. scripts/docs.sh refreshes both after a test run:
# with --refresh, this copies each picture that fails the check over the docs'
# one. A picture whose scenario failed is neither compared nor copied. Every
# page, picture and heading that the README and docs/ link to must exist.
#
# The pictures and sizes are one release's: docs/made-with.txt names the fonts
# they were drawn with and the emscripten that built the page. On a machine whose
# fonts differ (another Debian release ships newer ones) a still picture is held
# to the same layout within a bound instead of exactly, and with another
# emscripten only the table's rows are checked, not their numbers. A refresh makes
# the docs this machine's, and writes made-with.txt.
# Usage: current.sh [--refresh] SOURCE_DIR SHOT_DIR SIZES_FILE STAGE_DIR
set -eu
refresh=
if [ "$1" = --refresh ]; then
    refresh=yes
    shift
fi
source=$1
shots=$2
sizes=$3
stage=$4
madeWith=$source/docs/made-with.txt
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

# Where the fonts are not the docs' ones: the share of a still picture's pixels
# that may differ, in ten thousandths. Debian 13's newer Andika and Lato change at
# most 208 of 921,600 (0.023 %); a button or a line of text moved, or drawn in
# another colour, changes more.
LAYOUT_SHARE_PER_10000=5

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

# What this machine draws and builds with, as made-with.txt says it
fonts()
{
    (cd "$stage/fondid" && sha256sum -- *.TTF) | awk '{ print "font " $2 " " $1 }'
}
emscripten()
{
    emcc --version 2>/dev/null | sed -n '1s/^emcc .*) \([0-9][0-9.]*\) .*/emscripten \1/p'
}
[ -n "$(fonts)" ] || fail "no fonts in $stage/fondid"
sameFonts=yes
sameEmscripten=yes
if [ -z "$refresh" ]; then
    [ "$(fonts)" = "$(grep '^font ' "$madeWith")" ] || sameFonts=
    [ "$(emscripten)" = "$(grep '^emscripten ' "$madeWith")" ] || sameEmscripten=
    [ -n "$sameFonts" ] || echo "this machine's fonts are not those the pictures were drawn with: a still picture may differ in at most $LAYOUT_SHARE_PER_10000 of 10,000 pixels"
fi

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
        if [ -n "$sameFonts" ]; then
            [ "$differing" = 0 ] || differs "$differing pixels differ from the tests' picture"
        else
            how=layout
            pixels=$(( ${docSize%x*} * ${docSize#*x} ))
            [ "$((differing * 10000))" -le "$((pixels * LAYOUT_SHARE_PER_10000))" ] ||
                differs "$differing of $pixels pixels differ from the tests' picture (other fonts may move $LAYOUT_SHARE_PER_10000 in 10,000)"
        fi
        ;;
    moving)
        pixels=$(( ${docSize%x*} * ${docSize#*x} ))
        [ "$((differing * 100))" -le "$((pixels * share))" ] ||
            differs "$differing of $pixels pixels differ from the tests' picture (more than $share %)"
        ;;
    esac
    echo "$name: $how, $differing pixels differ"
done

# The rows for the page's files, as the browser build printed them: the numbers
# when the page is built by the docs' emscripten, else only that each is there
number()
{
    echo "$1" | tr -d ', '
}
if [ -n "$refresh" ]; then
    {
        echo "# What the pictures in docs/screenshots were drawn with and the page whose sizes"
        echo "# docs/browser.md shows was built by (scripts/docs.sh writes this file)"
        echo "release $(. /etc/os-release && echo "$PRETTY_NAME")"
        fonts
        emscripten
    } >"$madeWith"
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
        if [ -z "$row" ]; then
            fail "$sizesPage has no row for$label"
        elif [ -n "$sameEmscripten" ] && { [ "$(number "$bytes")" != "$(number "$rowBytes")" ] ||
            [ "$(number "$gzipped")" -gt "$(($(number "$rowGzipped") + 16))" ] ||
            [ "$(number "$gzipped")" -lt "$(($(number "$rowGzipped") - 16))" ]; }; then
            fail "$sizesPage's row for$label is '$row', the build's '|$label|$bytes|$gzipped|'"
        fi
    done <"$sizes"
    if [ "$failures" != "$before" ]; then
        :
    elif [ -n "$sameEmscripten" ]; then
        echo "$sizesPage's sizes are the build's"
    else
        echo "$sizesPage has a row for each of the page's files; their sizes are those of $(grep '^emscripten ' "$madeWith"), this page's of $(emscripten): not compared"
    fi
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

# The fonts' table in docs/assets.md holds the rows of cmake/fonts.cmake, in order
fontRows=$(sed -n 's/^ *"\([^"|]*\)|[^"|]*|\([^"|]*\)|\([^"|]*\)|\([^"|]*\)"$/| `\1` | \3 | \2 | \4 |/p' "$source/cmake/fonts.cmake")
docRows=$(grep '^| `[^`]*\.TTF` |' "$source/docs/assets.md" || true)
if [ -z "$fontRows" ] || [ "$fontRows" != "$docRows" ]; then
    fail "docs/assets.md's fonts are not cmake/fonts.cmake's: $(diff <(echo "$fontRows") <(echo "$docRows") | grep '^[<>]' | tr '\n' ' ')"
else
    echo "docs/assets.md's fonts are cmake/fonts.cmake's"
fi

[ "$skipped" = 0 ] || echo "$skipped pictures not compared: their scenarios failed"
if [ "$failures" -gt 0 ]; then
    echo "$failures differences: scripts/docs.sh refreshes docs/screenshots and the sizes in $sizesPage"
    exit 1
fi
