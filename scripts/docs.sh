#!/bin/sh
# Refreshes what the docs show from the last test run (scripts/test.sh): the
# pictures in docs/screenshots from build/screenshots, and the table of the
# browser page's sizes in docs/browser.md from build-web/sizes.md, and
# docs/made-with.txt: the docs become this machine's. Names given
# as arguments (e.g. web-menu) are added to docs/screenshots as well.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=$ROOT/build/screenshots
SIZES=$ROOT/build-web/sizes.md
# The page whose table tests/docs/current.sh checks
PAGE=$ROOT/docs/browser.md

if [ ! -f "$SIZES" ]; then
    echo "docs: no $SIZES; run scripts/test.sh first" >&2
    exit 1
fi
for name in "$@"; do
    cp "$SHOTS/$name.png" "$ROOT/docs/screenshots/$name.png"
done
# Each picture that the check finds different (a shot taken during play stays
# while it is within the check's bounds, so a refresh does not churn)
bash "$ROOT/tests/docs/current.sh" --refresh "$ROOT" "$SHOTS" "$SIZES" "$ROOT/build/stage"

# Each row of the page's table whose file the build measured, replaced by the build's row
awk -v sizes="$SIZES" '
    BEGIN {
        while ((getline row < sizes) > 0) {
            split(row, cell, "`")
            rows[cell[2]] = row
        }
    }
    /^\| `halvora\.[a-z]*`/ {
        split($0, cell, "`")
        if (cell[2] in rows) { print rows[cell[2]]; next }
    }
    { print }
' "$PAGE" >"$PAGE.new"
mv "$PAGE.new" "$PAGE"
echo "docs: docs/screenshots and the sizes in docs/browser.md refreshed; see git diff --stat"
