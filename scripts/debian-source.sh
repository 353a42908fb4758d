#!/bin/sh
# Unpacks the pinned Debian source packages (scripts/sources.sha256). Their files
# are kept in the source tree (scripts/sources/), so a set-up needs no archive that
# still carries them; only a file missing there is fetched, with a private apt
# state, so the machine's own apt configuration stays as it is. The mirror is the
# one this machine already uses for Debian's main archive; each version is looked
# for in every suite that may still carry it. Every file is checked against its
# pinned SHA-256 before anything is unpacked; files already in SOURCE_DIR are
# checked the same way and not fetched again.
# Usage: debian-source.sh APT_STATE_DIR SOURCE_DIR PACKAGE...
set -eu

APTDIR=$1
SRCDIR=$2
shift 2
PINS="$(cd "$(dirname "$0")" && pwd)/sources.sha256"
KEPT="$(cd "$(dirname "$0")" && pwd)/sources"
# shellcheck source=scripts/apt.sh
. "$(dirname "$0")/apt.sh"
SUITES="unstable forky trixie"

# The pinned files of a package: "SHA-256  name" lines
pinned()
{
    grep -v '^#' "$PINS" | awk -v prefix="$1_" 'index($2, prefix) == 1'
}

# apt-get or apt-cache with the private state. The pinned checksums vouch for every
# file, so a suite's index is taken even when its Release file has passed its
# Valid-Until date (as on a mirror that lags behind, or a machine whose clock runs
# ahead).
private()
{
    program=$1
    shift
    "$program" -o Dir::Etc::SourceList="$APTDIR/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State="$APTDIR" -o Dir::State::Lists="$APTDIR/lists" \
        -o Dir::Cache="$APTDIR/cache" -o Dir::State::status=/var/lib/dpkg/status \
        -o APT::Sandbox::User=root -o Acquire::Languages=none -o Acquire::Check-Valid-Until=false "$@"
}
private_apt()
{
    private apt-get "$@"
}

# A file's name carries no epoch (zlib's is 1:): the version as the suites' lists
# know it, or the name's own when none does
full_version()
{
    private apt-cache showsrc "$1" 2>/dev/null | awk -v version="$2" '
        $1 == "Version:" && !found { full = $2; sub(/^[0-9]+:/, "", $2); if ($2 == version) found = full }
        END { print found == "" ? version : found }'
}

# The source lists of every suite, fetched once, when a file is to be fetched
updated=
update()
{
    [ -z "$updated" ] || return 0
    url=$(mirror)
    if [ -z "$url" ]; then
        echo "debian-source: no Debian mirror found in the apt configuration" >&2
        exit 1
    fi
    rm -rf "$APTDIR"
    mkdir -p "$APTDIR/lists/partial" "$APTDIR/cache/archives/partial"
    for suite in $SUITES; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $url $suite main"
    done >"$APTDIR/sources.list"
    # A suite the mirror no longer has fails the update but not the others: the
    # versions are looked for in whatever was fetched
    private_apt -q update || echo "debian-source: some suites could not be read; looking in the others" >&2
    updated=yes
}

mkdir -p "$SRCDIR"
cd "$SRCDIR"
for package in "$@"; do
    pins=$(pinned "$package")
    if [ -z "$pins" ]; then
        echo "debian-source: $package has no pin in $PINS" >&2
        exit 1
    fi
    dsc=$(echo "$pins" | awk '$2 ~ /\.dsc$/ { print $2 }')
    version=${dsc#"${package}"_}
    version=${version%.dsc}
    files=$(echo "$pins" | awk '{ printf "%s%s", sep, $2; sep = " " }')
    for name in $files; do
        [ -f "$name" ] || [ ! -f "$KEPT/$name" ] || cp "$KEPT/$name" .
    done
    missing=$(echo "$pins" | while read -r _ name; do [ -f "$name" ] || echo "$name"; done)
    if [ -n "$missing" ]; then
        update
    fi
    if [ -n "$missing" ] && ! private_apt -q --download-only source "$package=$(full_version "$package" "$version")" \
        >fetch.log 2>&1; then
        echo "debian-source: $package $version is in none of the suites $SUITES on this machine's mirror (apt's answer is in $SRCDIR/fetch.log): put $files into $KEPT, where they are checked against $PINS, or move the pin to a version the mirror carries" >&2
        exit 1
    fi
    bad=$(echo "$pins" | sha256sum -c 2>/dev/null | sed -n 's/: FAILED.*$//p' | tr '\n' ' ')
    if [ -n "$bad" ]; then
        echo "debian-source: refusing ${bad% }: not the file pinned in $PINS" >&2
        exit 1
    fi
    # Checked above, against the pins, which hold the .dsc's own checksums too
    rm -rf "$package-"*/
    dpkg-source --no-check -x "$dsc" >/dev/null
done
