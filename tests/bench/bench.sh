#!/bin/bash
# The figures (docs/figures.md): the real game under Xvfb, driven with xdotool
# through every screen, side by side with two reference programs built with the
# same raylib: a bare window presenting frames, and the menu's picture, two lines of
# TrueType text and a playing music stream. Each program runs with the frame probe
# (probe.c) preloaded, which logs every present and counts allocations; CPU time is
# read from /proc/PID/stat. The machine may be shared, so every figure is measured
# in several rounds and given as the median, with ratios to the references.
#
# The printout, headed by the run's date, machine and commit, is kept with the logs
# in OUT_DIR/figures and written over SOURCE_DIR/docs/figures.txt, which the docs link.
# Usage: bench.sh STAGE_DIR OUT_DIR BARE SCENE PROBE LOADS SOURCE_DIR
# Environment: BENCH_ROUNDS (default 3), BENCH_SECONDS per measured screen (default 5),
# BENCH_CPUS: the CPUs to run on alone (taskset's list, for example 0,1), to measure
# a machine of that many on a larger one; the software renderer starts a thread for
# each CPU it may use.
if [ -n "${BENCH_CPUS:-}" ] && [ -z "${BENCH_PINNED:-}" ]; then
    BENCH_PINNED=1 exec taskset -c "$BENCH_CPUS" bash "$0" "$@"
fi
. "$(dirname "$0")/../e2e/harness.sh"

STAGE=$1
OUT=$2/figures
BARE=$3
SCENE=$4
PROBE=$5
LOADS=$6
SOURCE=$7
ROUNDS=${BENCH_ROUNDS:-3}
WINDOW=${BENCH_SECONDS:-5}
SETTLE=1
TICK=$(getconf CLK_TCK)
MAROON=190,33,55
ORANGE=255,161,0

rm -rf "$OUT"
mkdir -p "$OUT"
e2e_setup "$STAGE" "$OUT"
PHASES=$OUT/phases
STACKS=$OUT/stacks
: >"$PHASES"

# The wall clock in ns, into NOW without a subshell, which a busy machine delays
now()
{
    NOW=$((${EPOCHREALTIME/./} * 1000))
}

cpu_ticks()
{
    # utime and stime, after the command name in parentheses
    sed 's/.*) //' "/proc/$E2E_GAME/stat" | awk '{ print $12 + $13 }'
}

peak_kb()
{
    sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$E2E_GAME/status"
}

# Starts PROGRAM (run-time tree as working directory) with the probe, which also
# counts its frames for the harness's inputs; records how long it took from the
# start to its first present.
start_program()
{
    local name=$1 program=$2 extra=${3:-} start i
    LOG=$OUT/$name-$round.log
    : >"$LOG"
    E2E_FRAME_COUNT="$E2E_WORK/frames"
    rm -f "$E2E_FRAME_COUNT"
    now
    start=$NOW
    (cd "$STAGE" && env HALVORA_PROBE_LOG="$LOG" ${extra:+HALVORA_PROBE_STACKS="$extra"} LD_PRELOAD="$PROBE" \
        E2E_FRAME_COUNT_FILE="$E2E_FRAME_COUNT" "$program") >"$OUT/$name-$round.out" 2>&1 &
    E2E_GAME=$!
    for i in $(seq 400); do
        [ -s "$LOG" ] && break
        sleep 0.05
    done
    [ -s "$LOG" ] || e2e_fail "$name presented no frame"
    echo "$round startup $name $start $(head -n 1 "$LOG" | cut -d ' ' -f 1)" >>"$PHASES"
}

stop_program()
{
    kill "$E2E_GAME"
    wait "$E2E_GAME" 2>/dev/null || true
    E2E_GAME=
}

# Measures the screen on show for BENCH_SECONDS, after it has settled.
measure()
{
    local c0 c1 t0 t1 s0 s1 ends i
    sleep "$SETTLE"
    if [ -n "$STACKING" ]; then ends=$(grep -c '^end ' "$STACKS" || true); fi
    c0=$(cpu_ticks)
    now
    t0=$NOW
    if [ -n "$STACKING" ]; then
        now
        s0=$NOW
        kill -USR1 "$E2E_GAME"
    fi
    sleep "$WINDOW"
    if [ -n "$STACKING" ]; then
        kill -USR2 "$E2E_GAME"
        now
        s1=$NOW
    fi
    c1=$(cpu_ticks)
    now
    t1=$NOW
    echo "$round cpu $1 $t0 $t1 $c0 $c1 $LOG" >>"$PHASES"
    if [ -n "$STACKING" ]; then
        # The probe writes the stacks at its next present
        for i in $(seq 200); do
            [ "$(grep -c '^end ' "$STACKS" || true)" -gt "$ends" ] && break
            sleep 0.05
        done
        echo "phase $1 $s0 $s1 $LOG" >>"$STACKS"
    fi
}

# Marks the moment before the input that opens a screen: its entry frame follows.
entry()
{
    now
    echo "$round entry $1 $NOW $LOG" >>"$PHASES"
}

# A key and a click, each press and release held until the game has shown frames after it
key()
{
    e2e_key "$1"
}

click()
{
    e2e_click "$1" "$2"
}

# Waits until the game's window shows the screen: every "x,y=r,g,b" given holds in
# a screenshot. A loaded machine may take seconds to load a screen.
await()
{
    local name=$1-$round spot i ok
    shift
    for i in $(seq 50); do
        e2e_shot "$name"
        ok=1
        for spot in "$@"; do
            [ "$(e2e_pixel "$name" "${spot%%,*}" "$(echo "$spot" | cut -d , -f 2 | cut -d = -f 1)")" = "${spot#*=}" ] ||
                ok=
        done
        [ -n "$ok" ] && return 0
        sleep 0.3
    done
    e2e_fail "$name.png is not the expected screen ($*)"
}

reference()
{
    start_program "$1" "$2"
    sleep 1
    measure "$1"
    echo "$round peak $1 $(peak_kb)" >>"$PHASES"
    stop_program
}

# Into the flag, and back into view (as the end-to-end game test walks). A frame
# that comes very late moves the player far in one step, past the flag's left
# edge, which then does not count: walk back and try again.
walk_to_stage_two()
{
    # Right until stage two's wall shows, however long a loaded machine's frames
    # make the walk (a longer one still meets the flag from the left), then a short
    # walk back brings the player into view
    xdotool keydown d
    e2e_frames_after "pressing d"
    for _ in $(seq 240); do
        e2e_shot "walk-$round"
        [ "$(e2e_pixel "walk-$round" 820 400)" = "$MAROON" ] && break
        sleep 0.25
    done
    xdotool keyup d
    e2e_frames_after "letting d go"
    e2e_key_hold a 1
}

# The game through every screen, as a player would go.
tour()
{
    local menu="650,145=0,0,0 375,200=255,255,255"
    start_program game ./halvora "${1:-}"
    E2E_WINDOW=$(timeout 20 xdotool search --sync --name '^Halvora$' | head -n 1) || e2e_fail "no game window"
    await language 560,330=200,200,200
    measure language

    entry menu
    key Return
    # shellcheck disable=SC2086
    await menu $menu
    measure menu

    entry confirmation
    key Escape
    await confirmation 40,300=0,0,0 1200,650=0,0,0
    measure confirmation
    key e

    entry levels
    click 360 310
    await levels 218,300=0,0,0 80,110=$ORANGE
    measure levels
    key Escape

    entry help
    click 10 10
    await help 40,300=255,255,255 80,110=$ORANGE
    measure help
    key Escape

    entry credits
    click 1040 650
    await credits 80,110=$ORANGE
    measure credits
    key Escape

    entry game
    click 650 200
    await stage1 450,600=$MAROON
    measure stage1
    walk_to_stage_two
    await stage2 820,400=$MAROON 520,100=$MAROON
    measure stage2
    key Escape
    # shellcheck disable=SC2086
    await menu-after-game $menu

    echo "$round peak game $(peak_kb)" >>"$PHASES"
    key Escape
    key j
    e2e_expect_exit 0
}

{
    cpus="$(nproc) CPUs"
    [ "$(nproc)" = "$(nproc --all)" ] || cpus="$cpus of the machine's $(nproc --all)"
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'); $cpus, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
        "$(($(sed -n 's/^MemTotal:[[:space:]]*\([0-9]*\) kB/\1/p' /proc/meminfo) / 1048576)) GiB;" \
        "commit $(git -C "$SOURCE" describe --always --dirty 2>/dev/null || echo unknown)"
    echo "$ROUNDS rounds, $WINDOW s per screen; load average at the start: $(cut -d ' ' -f 1-3 /proc/loadavg)"
} >"$OUT/machine"
cat "$OUT/machine"
STACKING=
for round in $(seq "$ROUNDS"); do
    echo "bench: round $round"
    reference bare "$BARE"
    reference scene "$SCENE"
    tour
done

# One more tour, recording the call stack of every allocation in the measured windows
echo "bench: allocation stacks"
round=stacks
STACKING=1
: >"$STACKS"
tour "$STACKS"
STACKING=

# What each screen's loads cost, one by one
echo "bench: loads"
(cd "$STAGE" && "$LOADS") >"$OUT/loads.txt" 2>&1 || e2e_fail "the loads bench failed: $(tail -3 "$OUT/loads.txt")"

echo "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)" >>"$OUT/machine"
set -o pipefail
bash "$(dirname "$0")/report.sh" "$OUT" "$STAGE/halvora" "$TICK" "${E2E_SCREEN_WIDTH}x$E2E_SCREEN_HEIGHT" |
    tee "$OUT/figures.txt"
cp "$OUT/figures.txt" "$SOURCE/docs/figures.txt"
echo "bench: the printout is in docs/figures.txt"
