#!/bin/sh
# hardening-check on the game binary: every line must pass. The one exception is a
# toolchain whose own C start-up files carry no control-flow marking (Debian 12's
# glibc): no binary linked there can get it, so instead every object of the static
# libraries linked into the game must carry it.
# Usage: hardening.sh BINARY STATIC-LIBRARY...
set -eu
bin=$1
shift

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'int main(void) { return 0; }\n' >"$tmp/probe.c"
"${CC:-cc}" -fcf-protection -O2 "$tmp/probe.c" -o "$tmp/probe"

skip=
if ! readelf -n "$tmp/probe" | grep -q 'x86 feature: IBT, SHSTK'; then
    echo "this toolchain marks no binary for control-flow protection; checking the linked objects"
    skip=--nocfprotection
    for lib in "$@"; do
        members=$(ar t "$lib" | grep -c '\.o$')
        marked=$(readelf -n "$lib" | grep -c 'x86 feature: IBT, SHSTK' || true)
        echo "$lib: $marked of $members objects marked"
        if [ "$marked" -ne "$members" ]; then
            echo "FAIL: $lib has objects built without -fcf-protection" >&2
            exit 1
        fi
    done
fi

# Branch protection (PAC and BTI) is AArch64's alone; Debian 13's hardening-check asks
# for it everywhere, Debian 12's knows nothing of it
if ! readelf -h "$bin" | grep -q 'Machine:.*AArch64' && hardening-check --help 2>&1 | grep -q -- --nobranchprotection; then
    skip="$skip --nobranchprotection"
fi

# shellcheck disable=SC2086
hardening-check $skip "$bin"
