#!/bin/sh
# Every font of the run-time tree, intact and damaged, and a hundred random variants
# of a small font, through the game's font loading under valgrind memcheck: zero
# invalid reads with the check. The same
# damages without the check must show invalid reads (or a crash), or the table
# would not be reaching the loader's faults at all.
# Usage: memcheck.sh FONT_DAMAGE_PROGRAM FONT_DIR
set -eu
program=$1
fonts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
# The sizes the game asks for
for size in 72 100; do
    valgrind -q --error-exitcode=99 --log-file="$work/checked.log" \
        "$program" checked "$size" "$work" "$fonts"/*.TTF >"$work/checked.out" 2>&1 || status=$?
    cat "$work/checked.out"
    if [ "$status" -ne 0 ] || [ -s "$work/checked.log" ]; then
        echo "FAIL: size $size with the check (exit code $status):" >&2
        head -n 60 "$work/checked.log" >&2
        exit 1
    fi
done
# Random changes to a small font: what the check lets through loads cleanly too
valgrind -q --error-exitcode=99 --log-file="$work/mutants.log" "$program" mutate 72 "$work" 100 || status=$?
if [ "$status" -ne 0 ] || [ -s "$work/mutants.log" ]; then
    echo "FAIL: a mutant of the small font (exit code $status):" >&2
    head -n 60 "$work/mutants.log" >&2
    exit 1
fi
echo "with the check: no invalid read"

# Without the check, each font and damage alone
total=0
for font in "$fonts"/*.TTF; do
    for damage in half random; do
        valgrind --log-file="$work/unchecked.log" "$program" "unchecked-$damage" 100 "$work" "$font" \
            >/dev/null 2>&1 && crashed=no || crashed=yes
        reads=$(grep -c 'Invalid read' "$work/unchecked.log" || true)
        errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$work/unchecked.log")
        echo "without the check: $(basename "$font") $damage: $errors errors ($reads invalid-read places), crashed: $crashed"
        total=$((total + ${errors:-0}))
    done
done
if [ "$total" -eq 0 ]; then
    echo "FAIL: the damaged fonts read nothing out of bounds even without the check" >&2
    exit 1
fi
echo "without the check: $total errors in all"
