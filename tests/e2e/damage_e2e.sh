#!/bin/bash
# Asset files damaged in each of four ways, one run each: missing, empty, cut to
# half, random bytes of the same length. Each run tours the language screen, the menu,
# a game and every information screen and leaves with exit code 0; the screens are
# told by pixels that no asset paints.
# --kinds picks other damages, among them the kept regression cases: few-glyphs (a
# font of four narrow glyphs) and rate-5hz (a WAV whose header claims 5 Hz). After a
# missing run, every run writes the menu's Start Game label as the missing run did,
# so a damaged font shows the default font's text.
# Usage: damage_e2e.sh STAGE_DIR SHOT_DIR [--kinds KIND,...] CASE...
# A CASE is a file relative to the stage, or several joined with commas, damaged
# together in the same way.
. "$(dirname "$0")/harness.sh"
regressions=$(cd "$(dirname "$0")/../fuzz/regressions" && pwd)
stage=$1
shots=$2
shift 2
kinds="missing empty half random"
if [ "${1:-}" = --kinds ]; then
    kinds=${2//,/ }
    shift 2
fi
copy=$(mktemp -d /tmp/halvora-damage.XXXXXX)
e2e_setup "$copy" "$shots"
trap 'e2e_cleanup; rm -rf "$copy" "$copy".*.png' EXIT

damage()
{
    local file=$1 kind=$2 size
    size=$(stat -c %s "$stage/$file")
    case $kind in
    missing) rm -f "$copy/$file" ;;
    empty) : >"$copy/$file" ;;
    half) head -c $((size / 2)) "$stage/$file" >"$copy/$file" ;;
    random) head -c "$size" /dev/urandom >"$copy/$file" ;;
    few-glyphs) cp "$regressions/font/four-narrow-glyphs.ttf" "$copy/$file" ;;
    rate-5hz)
        # The sample rate sits at byte 24 of a canonical header
        [ "$(head -c 16 "$stage/$file" | tail -c 4)" = "fmt " ] || e2e_fail "$file has no canonical WAV header"
        printf '\005\000\000\000' | dd of="$copy/$file" bs=1 seek=24 conv=notrunc status=none
        ;;
    *) e2e_fail "no damage named $kind" ;;
    esac
}

# "r,g,b" of one pixel of the window, read straight from the display.
window_pixel()
{
    import -display "$DISPLAY" -window "$E2E_WINDOW" -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# Waits up to TENTHS tenths of a second for a screen, told by one or more pixels
# (X Y R,G,B each). MODE "fail" fails with screenshot NAME when it does not show.
# Usage: wait_for NAME TENTHS MODE X Y R,G,B...
wait_for()
{
    local name=$1 tenths=$2 mode=$3 i
    shift 3
    for i in $(seq "$tenths"); do
        e2e_expect_running
        screen_shows "$@" && return 0
        sleep 0.1
    done
    [ "$mode" = fail ] || return 1
    e2e_shot "$name"
    while [ $# -gt 0 ]; do
        e2e_expect_pixel "$name" "$1" "$2" "$3"
        shift 3
    done
}

screen_shows()
{
    while [ $# -gt 0 ]; do
        [ "$(window_pixel "$1" "$2")" = "$3" ] || return 1
        shift 3
    done
}

# Input held until its screen shows, so a slow frame cannot miss it: KEY or
# "click X Y", then NAME and the screen's pixels. Pressed anew up to three times,
# 15 s each.
hold_until()
{
    local input=$1 name=$2 try
    shift 2
    for try in 1 2 3; do
        case $input in
        click*)
            # shellcheck disable=SC2086
            xdotool mousemove --window "$E2E_WINDOW" ${input#click }
            sleep 0.1
            xdotool mousedown 1
            ;;
        *) xdotool keydown "$input" ;;
        esac
        if wait_for "$name" 150 try "$@"; then
            try=ok
        elif [ "$try" = 3 ]; then
            wait_for "$name" 1 fail "$@"
        fi
        case $input in
        click*) xdotool mouseup 1 ;;
        *) xdotool keyup "$input" ;;
        esac
        [ "$try" = ok ] && return 0
        echo "note: $input did not show $name at once; pressed again"
    done
}

# No picture or text paints these pixels. The main menu: the Start Game button's
# black outline and white face.
MENU="650 145 0,0,0 375 200 255,255,255"
# The exit confirmation: black where that face was.
CONFIRM="375 200 0,0,0"
# A game: its green ground line. An information screen: its orange Back button.
GAME="100 690 0,158,47"
BACK="80 110 255,161,0"
# The language screen: its grey highlight.
LANGUAGE="545 310 200,200,200"

# The Start Game label, where the default font writes it, against the missing run's.
# Fonts intact write it larger, over the same place: the check is for damaged fonts.
LABEL="140x16+470+156"
expect_label()
{
    local name=$1
    e2e_shot "$name-menu-label"
    convert "$shots/$name-menu-label.png" -crop "$LABEL" +repage "$copy.label.png"
    if [ "$kind" = missing ]; then
        mv "$copy.label.png" "$copy.missing-label.png"
    elif [ -f "$copy.missing-label.png" ] &&
        [ "$(compare -metric AE "$copy.label.png" "$copy.missing-label.png" null: 2>&1)" != 0 ]; then
        e2e_fail "$name-menu-label.png: the Start Game label is not the default font's, as with the fonts missing"
    fi
}

tour()
{
    local name=$1 screen
    e2e_start
    # shellcheck disable=SC2086
    {
        wait_for "$name-language" 300 fail $LANGUAGE
        hold_until Return "$name-menu" $MENU
        expect_label "$name"
        hold_until "click 650 200" "$name-game" $GAME
        hold_until Escape "$name-menu" $MENU
        for screen in "360 310" "10 10" "1040 650"; do
            hold_until "click $screen" "$name-screen-${screen// /-}" $BACK
            hold_until "click 100 60" "$name-menu" $MENU
        done
        hold_until Escape "$name-confirm" $CONFIRM
    }
    xdotool keydown j
    e2e_expect_exit 0
    xdotool keyup j
}

for case in "$@"; do
    for kind in $kinds; do
        rm -rf "${copy:?}"/*
        cp -r "$stage"/. "$copy"/
        for file in ${case//,/ }; do
            damage "$file" "$kind"
        done
        start=$(date +%s.%N)
        tour "damage-$(basename "${case%%,*}")-$kind"
        echo "ok: $case $kind ($(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s)"
    done
done
