#!/bin/sh
# The default test run under load, to show the tests do not race: ROUNDS runs
# (default 3) beside six busy CPU loops (a load of about 8 on two cores, with
# ctest's own jobs), then ROUNDS runs beside two. Prints each run's time and load
# average, and stops at the first failing run. The loops can be given, to run one
# phase alone (scripts/stress.sh 3 6), or one loop fewer beside a fuzz campaign on
# one core (scripts/stress.sh 3 5).
# Usage: scripts/stress.sh [ROUNDS [LOOPS...]]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
[ $# -gt 0 ] && shift
phases=${*:-6 2}
# Builds, and sets up the page's tools, as the default run does
"$ROOT/scripts/test.sh" -N >/dev/null
cd "$ROOT/build"

busy=
stop_busy()
{
    for pid in $busy; do kill "$pid" 2>/dev/null || true; done
    busy=
}
trap stop_busy EXIT INT TERM

runs=0
for loops in $phases; do
    for _ in $(seq "$loops"); do
        sh -c 'while :; do :; done' &
        busy="$busy $!"
    done
    for round in $(seq "$rounds"); do
        start=$(date +%s)
        ctest --output-on-failure -j "$(nproc)" -LE 'damage-full|monitors-full' >"stress-$loops-$round.log" 2>&1 ||
            { tail -n 60 "stress-$loops-$round.log"; echo "stress: run $round beside $loops loops FAILED"; exit 1; }
        echo "stress: run $round of $rounds beside $loops busy loops passed in $(($(date +%s) - start)) s;" \
            "load average $(cut -d' ' -f1-3 /proc/loadavg)"
        runs=$((runs + 1))
    done
    stop_busy
done
echo "stress: $runs runs, no failure"
