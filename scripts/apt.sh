# shellcheck shell=sh
# Debian packages and the mirror for the set-up scripts (bootstrap.sh, web.sh,
# debian-source.sh, fresh-roots.sh), which source this file after setting ROOT to
# the source tree.

# What fetching, checking and building Debian's pinned source packages takes, for
# the desktop's bootstrap and the web build alike
SOURCE_BUILD_PACKAGES="ca-certificates debian-archive-keyring dpkg-dev xz-utils make cmake"

# The one unpacked source of PACKAGE under DIR (debian-source.sh unpacks it there
# as PACKAGE-VERSION), without its trailing slash.
# Usage: unpacked_source DIR PACKAGE
unpacked_source()
{
    set -- "$1" "$2" "$1/$2"-[0-9]*/
    if [ $# != 3 ] || [ ! -d "$3" ]; then
        echo "no single unpacked source of $2 in $1" >&2
        return 1
    fi
    echo "${3%/}"
}

# The stamp that marks a cache DIR as made from exactly these inputs, the files
# named and what comes on stdin: DIR/.halvora-HASH.
# Usage: cache_stamp DIR FILE... <MORE_INPUT
cache_stamp()
{
    cache_dir=$1
    shift
    echo "$cache_dir/.halvora-$({ cat "$@"; cat; } | sha256sum | cut -c1-16)"
}

# The font packages the run-time tree copies its fonts from (cmake/fonts.cmake)
font_packages()
{
    sed -n 's/^ *"[^"|]*|[^"|]*|\([^"|]*\)|[^"]*"$/\1/p' "$ROOT/cmake/fonts.cmake"
}

# The mirror this machine uses for Debian's main archive, from its apt configuration
mirror()
{
    {
        cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            sed -n 's/^deb\(-src\)\?[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\)[[:space:]].*/\3/p'
        cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs:[[:space:]]*//p' | tr ' ' '\n'
    } | grep -v -e security -e '^$' | grep '/debian/\?$' | head -n 1
}

# Installs those of the packages that are not installed yet, saying which on a
# line that starts with WHO. A package may be written as alternatives, a|b, for a
# library that one release names otherwise (libasound2t64|libasound2): one of them
# installed is enough, and the first that the archive has is installed.
# Usage: install_packages WHO PACKAGE...
install_packages()
{
    apt_who=$1
    shift
    # One query for them all: a package it does not name as installed is missing
    # shellcheck disable=SC2046
    apt_installed=$(dpkg-query -W -f='${Status} ${Package}\n' $(echo "$@" | tr '|' ' ') 2>/dev/null |
        sed -n 's/^install ok installed //p')
    apt_missing=
    for apt_package in "$@"; do
        apt_found=
        for apt_alternative in $(echo "$apt_package" | tr '|' ' '); do
            echo "$apt_installed" | grep -q -x -F -e "$apt_alternative" && apt_found=yes
        done
        [ -n "$apt_found" ] || apt_missing="$apt_missing $apt_package"
    done
    [ -n "$apt_missing" ] || return 0

    echo "$apt_who: installing$apt_missing"
    apt_sudo=
    if [ "$(id -u)" != 0 ]; then
        apt_sudo=sudo
    fi
    # apt may be busy with another install for a moment
    for apt_attempt in 1 2 3 4 5 6; do
        # shellcheck disable=SC2086
        if $apt_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
            apt_names=$(apt_choose $apt_missing) &&
            $apt_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $apt_names; then
            return 0
        fi
        [ "$apt_attempt" = 6 ] && exit 1
        sleep 10
    done
}

# The packages to install for PACKAGE... once the archive's lists are fresh: of
# alternatives a|b, the first that has a version to install
apt_choose()
{
    for apt_package in "$@"; do
        apt_choice=
        for apt_alternative in $(echo "$apt_package" | tr '|' ' '); do
            if [ -z "$apt_choice" ] && apt-cache policy "$apt_alternative" 2>/dev/null | grep -q '^  Candidate: [^(]'; then
                apt_choice=$apt_alternative
            fi
        done
        # None: apt names the first in its refusal
        echo "${apt_choice:-${apt_package%%|*}}"
    done
}
