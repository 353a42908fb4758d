#!/bin/sh
# Fuzzes each target in turn for SECONDS (default 600) on one core, from the corpus
# kept in tests/fuzz/corpus/KIND and the regression cases, then minimises what it
# found into that corpus: commit the corpus, and the next run starts where this one
# ended. Each target's executions, rate and coverage are added as a line to
# corpus/KIND.runs beside its corpus. A crash, hang or runaway allocation stops that
# target and leaves the input as FUZZ_BUILD_DIR/findings/KIND/crash-* (or timeout-*,
# oom-*): mend it, then copy the file into tests/fuzz/regressions/KIND so the default
# test run replays it.
# Usage: run.sh FUZZ_BUILD_DIR [SECONDS [KIND...]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=${2:-600}
shift
[ $# -gt 0 ] && shift
# shellcheck source=tests/fuzz/env.sh
. "$here/env.sh"
[ $# -gt 0 ] && FUZZ_KINDS="$*"
fuzz_built "$build"

status=0
for kind in $FUZZ_KINDS; do
    corpus=$here/corpus/$kind
    found=$build/found/$kind
    merged=$build/merged/$kind
    findings=$build/findings/$kind
    rm -rf "$found" "$merged"
    mkdir -p "$found" "$merged" "$findings"
    # New inputs go to the first directory; the others are read
    # shellcheck disable=SC2086
    if "$build/fuzz_$kind" $FUZZ_LIMITS -max_len="$(fuzz_max_len "$kind")" -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$findings/" "$found" "$corpus" "$here/regressions/$kind" \
        >"$build/run-$kind.log" 2>&1; then
        result=ok
    else
        result="FOUND (see $findings)"
        status=1
    fi
    # The smallest set of inputs that keeps every feature reached so far
    # shellcheck disable=SC2086
    if "$build/fuzz_$kind" $FUZZ_LIMITS -merge=1 "$merged" "$corpus" "$found" >"$build/merge-$kind.log" 2>&1 &&
        [ -n "$(ls "$merged")" ]; then
        rm -f "$corpus"/*
        cp "$merged"/* "$corpus"/
    else
        echo "fuzz_$kind: the corpus was left as it was; see $build/merge-$kind.log" >&2
        status=1
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/run-$kind.log")
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$build/run-$kind.log" | tail -n 1)
    summary="$result; $execs executions in $seconds s ($((${execs:-0} / seconds))/s); $cov;"
    summary="$summary corpus $(find "$corpus" -type f | wc -l) files, $(du -sk "$corpus" | cut -f1) KB"
    echo "fuzz_$kind: $summary"
    # Each campaign's line kept beside the corpus it left, to commit with it
    echo "$(date -u '+%Y-%m-%d %H:%M UTC') $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?'): $summary" \
        >>"$corpus.runs"
done
exit $status
