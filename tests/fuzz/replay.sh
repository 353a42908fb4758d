#!/bin/sh
# Runs each fuzz target once over the game's own files, the corpus kept in
# tests/fuzz/corpus/KIND and the kept regression cases (regressions/KIND), under
# AddressSanitizer and UndefinedBehaviorSanitizer: any report, crash, hang (20 s) or
# allocation past 2 GB fails. The targets come from the tests' build.
# Usage: replay.sh FUZZ_BUILD_DIR STAGE_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$1
stage=$2
# shellcheck source=tests/fuzz/env.sh
. "$here/env.sh"
fuzz_built "$build"

status=0
for kind in $FUZZ_KINDS; do
    # shellcheck disable=SC2046
    set -- $(fuzz_seeds "$stage" "$kind") $(find "$here/corpus/$kind" "$here/regressions/$kind" -type f | sort)
    # shellcheck disable=SC2086
    if "$build/fuzz_$kind" $FUZZ_LIMITS "$@" >"$build/replay-$kind.log" 2>&1; then
        echo "ok: fuzz_$kind, $# files"
    else
        echo "FAIL: fuzz_$kind:" >&2
        grep -v '^Running: \|^Executed ' "$build/replay-$kind.log" | tail -n 60 >&2
        status=1
    fi
done
exit $status
