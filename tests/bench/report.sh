#!/bin/bash
# Turns what bench.sh recorded into the figures.
# Usage: report.sh OUT_DIR GAME_BINARY CLOCK_TICKS_PER_SECOND [SCREEN]
set -eu
OUT=$1
GAME=$2
TICK=$3
BUDGET_MS=16.7
SCREEN=${4:-1920x1080}
# The aims: memory on a 1920 x 1080 screen, and two frames for a screen change
PEAK_AIM_MB=140
ENTRY_AIM_MS=33
FRAME_AIM=1.10
STARTUP_AIM=1.20

# The game's own code addresses in the allocation stacks, as function names
: >"$OUT/symbols"
if [ -s "$OUT/stacks" ]; then
    name=$(basename "$GAME")
    grep -o " $name+0x[0-9a-f]*" "$OUT/stacks" | sed 's/.*+//' | sort -u >"$OUT/addresses" || true
    while read -r address; do
        # A return address: the call lies just before it
        printf '0x%x\n' $((address - 1))
    done <"$OUT/addresses" | addr2line -f -C -e "$GAME" | paste - - |
        sed 's/(.*\t/\t/; s/ (discriminator [0-9]*)//; s|\t.*/|\t|; s/\t??:.*//; s/\t[^\t]*:?$//; s/\t/ /' |
        paste -d ' ' "$OUT/addresses" - >"$OUT/symbols"
fi

cat "$OUT/machine"

awk -v tick="$TICK" -v budget="$BUDGET_MS" -v screen="$SCREEN" -v PEAK_AIM_MB="$PEAK_AIM_MB" \
    -v ENTRY_AIM_MS="$ENTRY_AIM_MS" -v FRAME_AIM="$FRAME_AIM" -v STARTUP_AIM="$STARTUP_AIM" '
function median(list,    n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    if (n == 0) return ""
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function maximum(list,    n, v, i, m) {
    n = split(list, v, " ")
    m = v[1]
    for (i = 2; i <= n; i++) if (v[i] + 0 > m + 0) m = v[i]
    return m
}
# Reads a probe log: frames presented in [t0, t1], their allocations, and the work of
# the frame that took the most CPU time
function scan(file, t0, t1,    line, f) {
    frames = 0; mainAllocs = 0; otherAllocs = 0; heaviestCpu = -1; heaviestWall = 0
    while ((getline line < file) > 0) {
        split(line, f, " ")
        if (f[1] < t0 || f[1] > t1) continue
        frames++; mainAllocs += f[4]; otherAllocs += f[5]
        if (f[3] > heaviestCpu) { heaviestCpu = f[3]; heaviestWall = f[2] }
    }
    close(file)
}
BEGIN {
    label["bare"] = "bare window (reference)"; label["scene"] = "picture, text, music (reference)"
    label["language"] = "language screen"; label["menu"] = "main menu"; label["confirmation"] = "exit confirmation"
    label["levels"] = "levels"; label["help"] = "how to play"; label["credits"] = "credits"
    label["stage1"] = "game, stage one"; label["stage2"] = "game, stage two"; label["game"] = "game"
    nCpu = split("bare scene language menu confirmation levels help credits stage1 stage2", cpuOrder, " ")
    nEntry = split("menu confirmation levels help credits game", entryOrder, " ")
}
$2 == "startup" && $1 != "stacks" { startup[$3] = startup[$3] " " ($5 - $4) / 1e6 }
$2 == "peak" && $1 != "stacks" { peak[$3] = peak[$3] " " $4 / 1024 }
# The frame that opens a screen: the heaviest within 5 s of the input and before
# that screen is measured, so a short window never reaches the next input
$2 == "cpu" && ($1 in entryName) {
    end = entryAt[$1] + 5e9
    if ($4 < end) end = $4
    scan(entryLog[$1], entryAt[$1], end)
    entryCpu[entryName[$1]] = entryCpu[entryName[$1]] " " heaviestCpu / 1e6
    entryWall[entryName[$1]] = entryWall[entryName[$1]] " " heaviestWall / 1e6
    delete entryName[$1]
}
$2 == "cpu" {
    scan($8, $4, $5)
    if ($1 == "stacks") { stackFrames[$3] = frames; next }
    ms = frames ? ($7 - $6) * 1000 / tick / frames : 0
    cpu[$3] = cpu[$3] " " ms
    cpuRound[$1, $3] = ms
    fps[$3] = fps[$3] " " frames * 1e9 / ($5 - $4)
    allocFrames[$3] += frames; allocMain[$3] += mainAllocs; allocOther[$3] += otherAllocs
    rounds[$1] = 1
}
$2 == "entry" && $1 != "stacks" { entryName[$1] = $3; entryAt[$1] = $4; entryLog[$1] = $5 }
END {
    nRounds = 0
    for (r in rounds) nRounds++

    print ""
    print "CPU time per presented frame, whole process (ms; median of " nRounds " rounds, each round in brackets)"
    printf "%-34s %8s %6s %8s %8s   %s\n", "", "ms", "fps", "x bare", "x scene", "rounds"
    for (i = 1; i <= nCpu; i++) {
        name = cpuOrder[i]
        if (!(name in cpu)) continue
        # Ratios within each round, where the references ran beside the game
        toBare = ""; toScene = ""
        for (r in rounds) {
            if (cpuRound[r, "bare"] > 0) toBare = toBare " " cpuRound[r, name] / cpuRound[r, "bare"]
            if (cpuRound[r, "scene"] > 0) toScene = toScene " " cpuRound[r, name] / cpuRound[r, "scene"]
        }
        each = ""
        n = split(cpu[name], v, " ")
        for (j = 1; j <= n; j++) each = each sprintf(" %.2f", v[j])
        if (toScene != "") sceneRatio[name] = median(toScene)
        printf "%-34s %8.2f %6.1f %8.2f %8.2f   [%s ]\n", label[name], median(cpu[name]), median(fps[name]),
            median(toBare), median(toScene), each
    }

    print ""
    print "Heap allocations per presented frame, whole process (all rounds)"
    printf "%-34s %12s %14s\n", "", "main thread", "other threads"
    for (i = 1; i <= nCpu; i++) {
        name = cpuOrder[i]
        if (!(name in allocFrames) || allocFrames[name] == 0) continue
        printf "%-34s %12.1f %14.1f\n", label[name], allocMain[name] / allocFrames[name], allocOther[name] / allocFrames[name]
    }

    print ""
    print "Entry cost: the frame that loads a screen, from the start of its work to the new screen'"'"'s first"
    print "present, as the main thread'"'"'s CPU time and as wall time (ms; median and largest of the rounds)"
    printf "%-34s %8s %8s %8s %8s   %s\n", "", "cpu", "max", "wall", "max", "cpu within " budget " ms"
    for (i = 1; i <= nEntry; i++) {
        name = entryOrder[i]
        if (!(name in entryCpu)) continue
        printf "%-34s %8.1f %8.1f %8.1f %8.1f   %s\n", label[name], median(entryCpu[name]), maximum(entryCpu[name]),
            median(entryWall[name]), maximum(entryWall[name]), median(entryCpu[name]) <= budget ? "yes" : "no"
    }

    print ""
    print "Start-up to the first present (ms; median) and peak resident memory (MB; median)"
    printf "%-34s %10s %10s\n", "", "start-up", "peak RSS"
    split("bare scene game", order, " ")
    for (i = 1; i <= 3; i++) {
        name = order[i]
        printf "%-34s %10.1f %10.1f\n", name == "game" ? "game (language screen; whole session)" : label[name],
            median(startup[name]), median(peak[name])
    }
    if (median(startup["bare"]) > 0 && median(peak["scene"]) > 0)
        printf "game / bare start-up: %.2f; game session / reference scene peak memory: %.2f\n",
            median(startup["game"]) / median(startup["bare"]), median(peak["game"]) / median(peak["scene"])

    # The aims the figures are held to
    print ""
    print "Aims (the screen is " screen ")"
    worst = 0
    for (i = 1; i <= nEntry; i++) {
        name = entryOrder[i]
        if ((name in entryCpu) && median(entryCpu[name]) > worst) { worst = median(entryCpu[name]); worstName = label[name] }
    }
    aim("peak resident memory, a session through every screen", sprintf("%.1f MB", median(peak["game"])),
        "at most " PEAK_AIM_MB " MB", median(peak["game"]) <= PEAK_AIM_MB)
    aim("CPU of the frame that opens a screen, the largest", sprintf("%.1f ms (%s)", worst, worstName),
        "at most " ENTRY_AIM_MS " ms", worst <= ENTRY_AIM_MS)
    worstRatio = 0
    # The screens of the game, after the two references
    for (i = 3; i <= nCpu; i++) {
        name = cpuOrder[i]
        if (sceneRatio[name] > worstRatio) { worstRatio = sceneRatio[name]; worstRatioName = label[name] }
    }
    aim("CPU per presented frame against the reference scene, the largest", sprintf("%.2f (%s)", worstRatio, worstRatioName),
        "at most " FRAME_AIM, worstRatio <= FRAME_AIM)
    ratio = median(startup["bare"]) > 0 ? median(startup["game"]) / median(startup["bare"]) : 0
    aim("start-up to the first frame against the bare window", sprintf("%.2f", ratio), "at most " STARTUP_AIM,
        ratio > 0 && ratio <= STARTUP_AIM)
}
function aim(what, figure, target, held) {
    printf "%-66s %-24s %-16s %s\n", what, figure, target, held ? "held" : "NOT HELD"
}
' "$OUT/phases"

if [ -s "$OUT/loads.txt" ]; then
    echo
    echo "The loads, through the game's loading helpers: the main thread's CPU time, wall time (ms) and the memory"
    echo "pages the kernel gave meanwhile (4 KiB each, zeroed first), each the first time as the game opens its"
    echo "screens (as an entry frame meets it), then on its own with memory and renderer warm"
    cat "$OUT/loads.txt"
fi

[ -s "$OUT/stacks" ] || exit 0
awk -v game="$(basename "$GAME")" -v symbols="$OUT/symbols" -v phases="$OUT/phases" '
BEGIN {
    while ((getline line < symbols) > 0) {
        split(line, f, " ")
        symbol[f[1]] = f[2]
        if (f[3] != "") place[f[1]] = f[3]
    }
    while ((getline line < phases) > 0) { split(line, f, " "); if (f[1] == "stacks" && f[2] == "cpu") order[++nPhases] = f[3] }
    transparent["libhalvora_probe.so"] = 1; transparent["libc.so.6"] = 1; transparent["libstdc++.so.6"] = 1
    transparent["libgcc_s.so.1"] = 1; transparent["libm.so.6"] = 1
}
function object(frame) { return substr(frame, 1, index(frame, "+0x") - 1) }
function offset(frame) { return substr(frame, index(frame, "+0x") + 1) }
$1 == "end" { next }
$1 == "phase" {
    # Frames presented in the window, from the probe log
    frames = 0
    while ((getline line < $5) > 0) { split(line, f, " "); if (f[1] >= $3 && f[1] <= $4) frames++ }
    close($5)
    phaseFrames[$2] = frames
    for (key in pending) { count[$2, key] = pending[key]; keys[$2] = keys[$2] SUBSEP key; delete pending[key] }
    next
}
{
    # Past the allocator and the C and C++ run-time libraries to whoever asked
    origin = ""; chain = ""; seen = 0
    for (i = 3; i <= NF; i++) {
        o = object($i)
        if (origin == "") {
            if (o in transparent) continue
            origin = o
        }
        if (o == game) {
            s = symbol[offset($i)]
            # Where the innermost function of the game binary made its call, when known
            if (seen == 0 && offset($i) in place) s = s " (" place[offset($i)] ")"
            if (s != last && seen < 4) { chain = chain (seen ? " < " : "") s; seen++ }
            last = symbol[offset($i)]
        }
    }
    last = ""
    who = origin == game ? "own code" : origin
    pending[$2 " | " who " | " chain]++
}
END {
    print ""
    print "Allocations per frame by caller, in the windows above (one more tour, recording call stacks)"
    print "thread | allocating library, or own code (game, raylib, GLFW) | the game binary'"'"'s innermost functions"
    for (p = 1; p <= nPhases; p++) {
        name = order[p]
        printf "%s (%d frames):\n", name, phaseFrames[name]
        n = split(keys[name], list, SUBSEP)
        # Most frequent first
        for (k = 3; k <= n; k++)
            for (j = k; j > 2 && count[name, list[j - 1]] < count[name, list[j]]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
        own = 0
        for (k = 2; k <= n; k++) {
            if (index(list[k], "| own code |")) own += count[name, list[k]]
            printf "  %7.2f  %s\n", phaseFrames[name] ? count[name, list[k]] / phaseFrames[name] : 0, list[k]
        }
        printf "  own code in total: %.2f per frame\n", phaseFrames[name] ? own / phaseFrames[name] : 0
    }
}
' "$OUT/stacks"
