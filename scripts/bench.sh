#!/bin/sh
# Sets up and builds like the other commands, then measures the figures
# (docs/figures.md) under Xvfb; they are printed, kept with the logs in
# build/tests/bench/figures/, and written over docs/figures.txt.
# BENCH_ROUNDS and BENCH_SECONDS set the rounds and the seconds per screen;
# BENCH_CPUS=0,1 runs it on those CPUs alone, as a machine of two.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh" --tests
exec nice cmake --build "$ROOT/build" --target bench
