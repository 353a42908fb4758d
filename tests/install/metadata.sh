#!/bin/bash
# Installs the game into a temporary prefix and checks what desktops, software
# centres and man read: the desktop entry, the AppStream metainfo, the icons
# and the man page.
# Usage: metadata.sh BUILD_DIR README
set -eu
build=$1
readme=$2
prefix=$(mktemp -d /tmp/halvora-prefix.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
# The version the build took from project()
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
failures=0
fail()
{
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Each validator must pass and print no warning.
while IFS='|' read -r name command; do
    [ -n "$name" ] || continue
    if ! output=$(cd "$share" && eval "$command" 2>&1); then
        fail "$name: $output"
    elif echo "$output" | grep -q -E '^(W|E):|warning'; then
        fail "$name warns: $output"
    else
        echo "$name: passed"
    fi
done <<'VALIDATORS'
desktop entry|desktop-file-validate applications/halvora.desktop
metainfo|appstreamcli validate --no-net metainfo/*.metainfo.xml
man page|man --warnings -E UTF-8 -l man/man6/halvora.6.gz >/dev/null
VALIDATORS

for size in 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x${size}/apps/halvora.png
    got=$(identify -format '%wx%h' "$icon" 2>&1) || got="unreadable"
    [ "$got" = "${size}x${size}" ] || fail "$icon is $got"
done

metainfo=$(cat "$share"/metainfo/*.metainfo.xml)
for needed in "<release version=\"$version\"" '<content_rating type="oars-1.1">' '<summary xml:lang="et">' \
    '<p xml:lang="et">' '<launchable type="desktop-id">halvora.desktop</launchable>'; do
    case "$metainfo" in *"$needed"*) ;; *) fail "the metainfo lacks $needed" ;; esac
done
# No placeholder for a software centre to show: no example domain, and no address
# but the home page the build was given (under a name no one else can own, and so
# not reachable: the validators look at addresses offline, as lintian does)
homepage=$(sed -n 's/^HALVORA_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
echo "$metainfo" | grep -i -E 'example\.(org|com|net)|\.example\b' && fail "the metainfo names a placeholder"
case "$metainfo" in *"<url type=\"homepage\">$homepage</url>"*) ;; *) fail "the metainfo's home page is not '$homepage'" ;; esac
addresses=$(echo "$metainfo" | grep -o -E '[a-z]+://[^<" ]*' | sort -u)
[ "$addresses" = "$homepage" ] || fail "the metainfo names addresses other than the home page: $addresses"

# The release's date, written once in the changelog, as the metainfo and the man page give it
released=$(dpkg-parsechangelog -l "$(dirname "$readme")/packaging/changelog" -S Date)
case "$metainfo" in *"<release version=\"$version\" date=\"$(date -u -d "$released" +%F)\">"*) ;;
*) fail "the metainfo's release is not dated $(date -u -d "$released" +%F), the changelog's date" ;; esac
zcat "$share/man/man6/halvora.6.gz" | head -n 1 | grep -q -F "\"$(LC_ALL=C date -u -d "$released" '+%B %Y')\"" ||
    fail "the man page is not dated $(LC_ALL=C date -u -d "$released" '+%B %Y'): $(zcat "$share/man/man6/halvora.6.gz" | head -n 1)"

# The man page: its sections, real paths under FILES, and every row of the
# README's controls table under KEYS.
page=$(MANWIDTH=2000 man -E UTF-8 -l "$share/man/man6/halvora.6.gz" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES 'EXIT STATUS'; do
    echo "$page" | grep -q -x "$section" || fail "the man page has no $section section"
done
# Every exit code of the launcher and the game: 0, 1 without a display, 2 for
# a wrong argument
status=$(echo "$page" | sed -n '/^EXIT STATUS$/,/^[A-Z]/p')
for code in 0 1 2; do
    echo "$status" | grep -q -E "^ +$code( |\$)" || fail "the man page's EXIT STATUS lacks $code"
done
echo "$page" | grep -q -E '^ +-h, --help$' || fail "the man page's OPTIONS lack -h"
for path in "$share/halvora" "$prefix/libexec/halvora/halvora" "$share/doc/halvora"; do
    echo "$page" | grep -q -F "$path" || fail "the man page's FILES do not name $path"
    [ -e "$path" ] || fail "$path, named in the man page, is not installed"
done
keys=$(echo "$page" | sed -n '/^KEYS$/,/^FILES$/p')
rows=0
while IFS='|' read -r _ where key what _; do
    key=$(echo "$key" | sed 's/^ *//; s/ *$//')
    what=$(echo "$what" | sed 's/^ *//; s/ *$//')
    case "$key" in '' | 'Key or button' | ---*) continue ;; esac
    rows=$((rows + 1))
    echo "$keys" | grep -q -F -- "$key: $what" || fail "the man page's KEYS lack '$key: $what'"
done < <(sed -n '/^## Controls$/,/^## /p' "$readme" | grep '^|')
[ "$rows" -gt 10 ] || fail "only $rows rows read from the README's controls table"

if [ "$failures" -gt 0 ]; then
    echo "$failures metadata checks failed"
    exit 1
fi
echo "all metadata checks passed"
