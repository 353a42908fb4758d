#!/bin/sh
# Fuzzes each target in turn for SECONDS (default 600), from a corpus kept in the
# fuzz build tree and seeded with the game's files and the kept regression cases.
# A crash, hang or runaway allocation stops that target and leaves the input as
# FUZZ_BUILD_DIR/findings/KIND/crash-* (or timeout-*, oom-*): mend it, then copy the
# file into tests/fuzz/regressions/KIND so the default test run replays it.
# Usage: run.sh FUZZ_BUILD_DIR STAGE_DIR [SECONDS [KIND...]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$1
stage=$2
seconds=${3:-600}
shift 2
[ $# -gt 0 ] && shift
# shellcheck source=tests/fuzz/env.sh
. "$here/env.sh"
[ $# -gt 0 ] && FUZZ_KINDS="$*"
fuzz_build "$build"

status=0
for kind in $FUZZ_KINDS; do
    corpus=$build/corpus/$kind
    findings=$build/findings/$kind
    mkdir -p "$corpus" "$findings"
    # shellcheck disable=SC2046
    cp $(fuzz_seeds "$stage" "$kind") "$corpus"/
    find "$here/regressions/$kind" -type f -exec cp {} "$corpus"/ \;
    # shellcheck disable=SC2086
    if "$build/fuzz_$kind" $FUZZ_LIMITS -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" >"$build/run-$kind.log" 2>&1; then
        result=ok
    else
        result="FOUND (see $findings)"
        status=1
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/run-$kind.log")
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$build/run-$kind.log" | tail -n 1)
    echo "fuzz_$kind: $result; $execs executions in $seconds s; $cov; corpus $(find "$corpus" -type f | wc -l) files"
done
exit $status
