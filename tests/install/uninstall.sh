#!/bin/bash
# The uninstaller of a prefix install: it removes exactly what the install wrote
# and the directories the install made, leaves everything else in the prefix,
# survives a second install over the first, and refuses a list that names any
# path outside the prefix without removing anything.
# Usage: uninstall.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d /tmp/halvora-uninstall.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# A prefix that already holds a player's own files, beside and above Halvora's
prefix=$work/prefix
# An empty directory the install writes into stays after the uninstall
mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/icons/hicolor/48x48/apps" "$prefix/share/man/man6"
for own in bin/other share/applications/other.desktop share/icons/hicolor/48x48/apps/other.png; do
    echo own >"$prefix/$own"
done
(cd "$prefix" && find . | sort) >"$work/before"

install_prefix()
{
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
}
uninstaller=$prefix/libexec/halvora/uninstall
install_prefix
install_prefix
[ -x "$uninstaller" ] || fail "no uninstaller in the prefix"

# Tampered lists: each must be refused with nothing removed
cp "$prefix/libexec/halvora/installed-files" "$work/list"
outside=$work/outside
echo keep >"$outside"
while IFS= read -r bad; do
    [ -n "$bad" ] || continue
    (cat "$work/list" && echo "$bad") >"$prefix/libexec/halvora/installed-files"
    (cd "$prefix" && find . | sort) >"$work/installed"
    set +e
    (cd / && "$uninstaller") >"$work/out" 2>&1
    code=$?
    set -e
    [ "$code" = 1 ] || fail "'$bad': exit code $code, expected 1"
    grep -q refusing "$work/out" || fail "'$bad': $(cat "$work/out")"
    [ -f "$outside" ] || fail "'$bad' removed $outside"
    (cd "$prefix" && find . | sort) | cmp -s - "$work/installed" || fail "'$bad': files removed from the prefix"
    echo "refused: $bad"
done <<CASES
file ../outside
file $outside
file bin/../../outside
dir ..
dir .
remove bin/other
file
CASES
cp "$work/list" "$prefix/libexec/halvora/installed-files"

# From another directory, as a player would run it
(cd / && "$uninstaller") >"$work/out" 2>&1 || fail "uninstall: $(cat "$work/out")"
(cd "$prefix" && find . | sort) >"$work/after"
diff "$work/before" "$work/after" >"$work/diff" || fail "the prefix after the uninstall differs from before the install: $(cat "$work/diff")"
for own in bin/other share/applications/other.desktop share/icons/hicolor/48x48/apps/other.png; do
    [ "$(cat "$prefix/$own")" = own ] || fail "$own changed"
done
echo "uninstalled: the prefix holds what it held before the install"
