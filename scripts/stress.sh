#!/bin/sh
# The whole default test run under load, to show the tests do not race: three runs
# beside two busy CPU loops (a load of about 4 on two cores), then three runs with
# ctest -j 4. Stops at the first failing run.
# Usage: scripts/stress.sh [ROUNDS]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
"$ROOT/scripts/web.sh"
"$ROOT/scripts/build.sh" --tests
cd "$ROOT/build"

busy=
stop_busy()
{
    for pid in $busy; do kill "$pid" 2>/dev/null || true; done
    busy=
}
trap stop_busy EXIT INT TERM

for _ in 1 2; do
    sh -c 'while :; do :; done' &
    busy="$busy $!"
done
for round in $(seq "$rounds"); do
    echo "stress: run $round of $rounds beside two busy loops"
    ctest --output-on-failure -j "$(nproc)" -LE 'damage-full|monitors-full'
done
stop_busy

for round in $(seq "$rounds"); do
    echo "stress: run $round of $rounds with ctest -j 4"
    ctest --output-on-failure -j 4 -LE 'damage-full|monitors-full'
done
echo "stress: $((2 * rounds)) runs, no failure"
