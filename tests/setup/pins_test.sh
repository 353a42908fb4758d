#!/bin/sh
# The pinned sources: a fresh set-up unpacks every package from the files kept in
# the source tree, with no archive asked; files that match their pins are unpacked
# without a fetch, and a tarball that differs from its pin by one byte is refused
# before anything is unpacked, with one line that names it. Uses the raylib files
# that the bootstrap fetched.
# Usage: pins_test.sh SOURCE_ROOT FETCHED_DIR
set -eu
root=$1
fetched=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail()
{
    echo "FAIL: $*"
    exit 1
}

# A fresh set-up, with the archive's copies gone: the kept files alone
packages=$(grep -v '^#' "$root/scripts/sources.sha256" | awk '$2 ~ /\.dsc$/ { sub(/_.*/, "", $2); print $2 }')
mkdir "$work/fresh"
# shellcheck disable=SC2086
"$root/scripts/debian-source.sh" "$work/fresh-apt" "$work/fresh" $packages >"$work/out" 2>&1 ||
    fail "the kept files were not unpacked: $(cat "$work/out")"
[ ! -e "$work/fresh-apt" ] || fail "a fresh set-up asked the archive for files the source tree keeps"
for package in $packages; do
    ls -d "$work/fresh/$package"-*/ >/dev/null 2>&1 || fail "$package was not unpacked from the kept files"
done

mkdir "$work/src"
grep -v '^#' "$root/scripts/sources.sha256" | awk '$2 ~ /^raylib_/ { print $2 }' | while read -r name; do
    cp "$fetched/$name" "$work/src/"
done
tarball=$(cd "$work/src" && ls raylib_*.orig.tar.*)

"$root/scripts/debian-source.sh" "$work/apt" "$work/src" raylib >"$work/out" 2>&1 ||
    fail "the pinned files were not unpacked: $(cat "$work/out")"
ls "$work"/src/raylib-*/src/raylib.h >/dev/null 2>&1 || fail "no unpacked raylib source"
[ ! -e "$work/apt" ] || fail "files that match their pins were fetched again"

rm -rf "$work"/src/raylib-*/
printf x >>"$work/src/$tarball"
if "$root/scripts/debian-source.sh" "$work/apt" "$work/src" raylib >"$work/out" 2>&1; then
    fail "a tarball that differs from its pin was taken"
fi
grep -q "refusing $tarball: not the file pinned" "$work/out" || fail "the refusal does not name $tarball: $(cat "$work/out")"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "the refusal is more than one line: $(cat "$work/out")"
if ls -d "$work"/src/raylib-*/ >/dev/null 2>&1; then
    fail "the refused tarball was unpacked"
fi
echo "pins: $(echo $packages) unpacked from the kept files alone, matching files unpacked, a changed tarball refused"
