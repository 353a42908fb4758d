# shellcheck shell=sh
# Debian packages for the set-up scripts (bootstrap.sh, web.sh), which source
# this file after setting ROOT to the source tree.

# The font packages the run-time tree copies its fonts from (cmake/fonts.cmake)
font_packages()
{
    sed -n 's/^ *"[^"|]*|[^"|]*|\([^"|]*\)"$/\1/p' "$ROOT/cmake/fonts.cmake"
}

# Installs those of the packages that are not installed yet, saying which on a
# line that starts with WHO.
# Usage: install_packages WHO PACKAGE...
install_packages()
{
    apt_who=$1
    shift
    # One query for them all: a package it does not name as installed is missing
    apt_installed=$(dpkg-query -W -f='${Status} ${Package}\n' "$@" 2>/dev/null | sed -n 's/^install ok installed //p')
    apt_missing=
    for apt_package in "$@"; do
        echo "$apt_installed" | grep -q -x -F -e "$apt_package" || apt_missing="$apt_missing $apt_package"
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
            $apt_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $apt_missing; then
            return 0
        fi
        [ "$apt_attempt" = 6 ] && exit 1
        sleep 10
    done
}
