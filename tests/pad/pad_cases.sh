#!/bin/bash
# The virtual pad's own cases, under a tiny GLFW program that polls as raylib does
# (pad_probe: one line per frame, the buttons down as GLFW's gamepad mapping reads
# them, with the game's mappings given first). A step written before the run shows
# from the frame after the poll that takes it, so each case's frames are exact.
# Runs on a display of its own (ctest starts it under tests/kit/with_display.sh).
# Usage: pad_cases.sh PAD_PROBE VIRTUAL_PAD FRAME_STEP MAPPINGS_FILE
set -eu
PROBE=$1
PAD=$2
FRAME_STEP=$3
MAPPINGS=$4
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no display: run it under tests/kit/with_display.sh" >&2; exit 1; }
WORK=$(mktemp -d /tmp/halvora-pad.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# The name GLFW reads and the GUID the mappings know the pad by
NEW='"Microsoft X-Box 360 pad" 030000005e0400008e02000014010000'
SENSE='"Sony Interactive Entertainment DualSense Wireless Controller" 030000004c050000e60c000011810000'
SERIES='"Xbox Wireless Controller"'
DECK='"Steam Deck" 03000000de2800000512000011010000'

# name | setup | preloads | starts unplugged | steps, one per frame | frames seen, one per frame
CASES=(
    "known to the mappings|xbox-360|pad|0||0 $NEW;1 pad"
    "held for two frames|xbox-360|pad|0|+a;.;-a|0 $NEW;1 pad a;2 pad a;3 pad;4 pad"
    "the buttons the game reads|xbox-360|pad|0|+x +start;-x -start +b;-b|0 $NEW;1 pad x start;2 pad b;3 pad"
    "the D-pad stays held through other reports|xbox-360|pad|0|+left;+a;.;-left -a|0 $NEW;1 pad left;2 pad a left;3 pad a left;4 pad"
    "the D-pad from down to up|xbox-360|pad|0|+down;-down +up;-up|0 $NEW;1 pad down;2 pad up;3 pad"
    "pulled out and plugged back in|xbox-360|pad|0|+a;unplug;-a;plug;+a|0 $NEW;1 pad a;2 none;3 none;4 $NEW;5 pad a;6 pad a"
    "plugged in while running|xbox-360|pad|1|.;plug;+a|0 none;1 none;2 $NEW;3 pad a"
    "after the frame-stepping preload|xbox-360|step:pad|0|+a|0 $NEW;1 pad a"
    "before the frame-stepping preload|xbox-360|pad:step|0|+a|0 $NEW;1 pad a"
    "motion sensors and touchpad sorted first take no slot|dualsense-sensors-first|pad|0|+a|0 $SENSE;1 pad a"
    "the Share button below the button codes is no button|xbox-series-bluetooth-0505|pad|0|+share;-share +a|0 $SERIES 050000005e040000130b000005050000;1 pad;2 pad a"
    "a version no mapping names maps by bus, vendor and product|xbox-series-bluetooth-050b|pad|0|+a|0 $SERIES 050000005e040000130b00000b050000;1 pad a"
    "analog axes on hat codes count as axes|steam-deck|pad|0|+a +down|0 $DECK;1 pad a down"
    "a pad no mapping knows is a plain joystick|unknown|pad|0|+a|0 \"8BitDo Pro 2\" unmapped;1 pad"
)

failed=0
for row in "${CASES[@]}"; do
    IFS='|' read -r name setup preloads unplugged steps expected <<<"$row"
    preload=${preloads//pad/$PAD}
    preload=${preload//step/$FRAME_STEP}
    : >"$WORK/script"
    [ -n "$steps" ] && tr ';' '\n' <<<"$steps" >"$WORK/script"
    frames=$(tr ';' '\n' <<<"$expected" | wc -l)
    got=$(LD_PRELOAD="$preload" VIRTUAL_PAD_SETUP="$setup" VIRTUAL_PAD_SCRIPT="$WORK/script" VIRTUAL_PAD_LOG="$WORK/log" \
        VIRTUAL_PAD_UNPLUGGED="$unplugged" timeout 20 "$PROBE" "$frames" "$MAPPINGS" 2>&1 | paste -sd ';') || true
    if [ "$got" = "$expected" ]; then
        echo "ok: $name"
    else
        echo "FAIL: $name" >&2
        echo "  expected: $expected" >&2
        echo "  got:      $got" >&2
        failed=1
    fi
done
exit $failed
