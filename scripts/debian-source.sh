#!/bin/sh
# Fetches Debian source packages with a private apt state, so the machine's own
# apt configuration stays as it is. The mirror is the one this machine already
# uses for Debian's main archive.
# Usage: debian-source.sh APT_STATE_DIR SOURCE_DIR PACKAGE/SUITE...
set -eu

APTDIR=$1
SRCDIR=$2
shift 2

mirror=$(
    {
        cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            sed -n 's/^deb\(-src\)\?[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\)[[:space:]].*/\3/p'
        cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs:[[:space:]]*//p' | tr ' ' '\n'
    } | grep -v -e security -e '^$' | grep '/debian/\?$' | head -n 1
)
if [ -z "$mirror" ]; then
    echo "debian-source: no Debian mirror found in the apt configuration" >&2
    exit 1
fi

rm -rf "$APTDIR" "$SRCDIR"
mkdir -p "$APTDIR/lists/partial" "$APTDIR/cache/archives/partial" "$SRCDIR"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$APTDIR/sources.list" <<LIST
deb-src [signed-by=$keyring] $mirror unstable main
deb-src [signed-by=$keyring] $mirror trixie main
LIST
packages="$*"
set -- -o Dir::Etc::SourceList="$APTDIR/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State="$APTDIR" -o Dir::State::Lists="$APTDIR/lists" \
    -o Dir::Cache="$APTDIR/cache" -o Dir::State::status=/var/lib/dpkg/status \
    -o APT::Sandbox::User=root -o Acquire::Languages=none
apt-get "$@" -q update
# shellcheck disable=SC2086
(cd "$SRCDIR" && apt-get "$@" -q source $packages)
