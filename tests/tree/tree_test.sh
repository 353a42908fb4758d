#!/bin/sh
# The run-time tree travels whole: every file of the desktop's stage but the game
# itself is among the page's preloaded files (the list in halvora.js) or its music
# beside it, or in the
# .deb that cpack makes from the build tree, in the game's data directory; there
# the fonts are links to Debian's font packages' files, which bring their own
# licences.
# Usage: tree_test.sh STAGE GAME page PAGE_DIR
#        tree_test.sh STAGE GAME deb BUILD_DIR
set -eu
stage=$1
game=$2
kind=$3
where=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail()
{
    echo "FAIL: $*"
    exit 1
}

# The desktop's tree, one path a line; a tree without every kind of file would
# prove nothing
(cd "$stage" && find . -type f ! -path "./$game" | sed 's|^\./||' | sort) >"$work/stage"
for dir in pilt muusika sfx fondid fondid/LICENSES; do
    grep -q "^$dir/[^/]*$" "$work/stage" || fail "the stage $stage has nothing in $dir/"
done

case "$kind" in
page)
    # emscripten 3.1.6 quotes the key, as JSON does ("filename":"/pilt/…"); 3.1.69
    # writes it as a script's object key (filename:"/pilt/…")
    # and the music, which the page fetches beside it once the game can start
    {
        grep -o '"\?filename"\?: *"[^"]*"' "$where/halvora.js" | sed 's|^"\?filename"\?: *"/||; s|"$||'
        (cd "$where" && find muusika -type f)
    } | sort >"$work/other"
    ;;
deb)
    (cd "$where" && cpack -B "$work/cpack") >"$work/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$work/cpack.log")"
    deb=$(ls "$work"/cpack/*.deb)
    dpkg-deb -c "$deb" | sed 's/ -> .*//' | awk '/^[-l]/ { print $NF }' | sed -n 's|^\./usr/share/halvora/||p' | sort >"$work/other"
    grep -v '^fondid/LICENSES/' "$work/stage" >"$work/kept" || true
    mv "$work/kept" "$work/stage"
    ;;
*)
    fail "unknown kind $kind"
    ;;
esac

lacking=$(comm -23 "$work/stage" "$work/other")
[ -z "$lacking" ] || fail "the $kind lacks what the stage has: $(echo "$lacking" | tr '\n' ' ')"
echo "the $kind has all $(wc -l <"$work/stage") files of the stage"
