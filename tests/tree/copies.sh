#!/bin/sh
# The tree's copies follow their sources: a tree made from assets of the test's
# own, one of them changed and the tree built again, must hold the new bytes (a
# copy whose rule forgot its source would keep the old ones); and every file the
# game's code names (pilt/, muusika/, sfx/, fondid/) is in the desktop's stage
# under that name.
# Usage: copies.sh SOURCE_DIR STAGE
set -eu
source=$1
stage=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail()
{
    echo "FAIL: $*"
    exit 1
}

for dir in pilt muusika sfx; do
    mkdir -p "$work/assets/$dir"
    echo "$dir, first" >"$work/assets/$dir/file"
done
build()
{
    { cmake -S "$source/tests/tree/copies" -B "$work/build" "-DHALVORA_ASSETS_DIR=$work/assets" &&
        cmake --build "$work/build"; } >"$work/build.log" 2>&1 || fail "the tree: $(tail -5 "$work/build.log")"
}
build
cmp -s "$work/assets/pilt/file" "$work/build/tree/pilt/file" || fail "the first build did not copy pilt/file"
echo "pilt, second" >"$work/assets/pilt/file"
# The copy a second older than the change, whatever the file system's clock grain
touch -d "@$(($(stat -c %Y "$work/assets/pilt/file") - 1))" "$work/build/tree/pilt/file"
build
cmp -s "$work/assets/pilt/file" "$work/build/tree/pilt/file" ||
    fail "a changed asset left its old copy in the tree: $(cat "$work/build/tree/pilt/file")"
echo "a changed asset is copied again"

named=$(grep -r -h -o '"\(pilt\|muusika\|sfx\|fondid\)/[^"]*"' "$source/src" | tr -d '"' | sort -u)
[ "$(echo "$named" | wc -l)" -gt 10 ] || fail "only $(echo "$named" | wc -l) files named in $source/src"
for file in $named; do
    [ -f "$stage/$file" ] || fail "the game opens $file, which the stage lacks"
done
echo "the stage has all $(echo "$named" | wc -l) files the game's code names"
