#!/bin/bash
# A game started from the menu with a real click.
#   et|en:  walk right with D into the flag; stage two's shapes show; Escape
#           returns to the menu, which stays open; leave with Escape and J.
#   timeup: let the 180 s run out; "Time's up!" shows over the game, the death
#           sound stands about 6 dB over the game music, the menu is back.
# Usage: game_e2e.sh STAGE_DIR SHOT_DIR et|en|timeup
. "$(dirname "$0")/harness.sh"
e2e_setup "$1" "$2"
mode=$3
MAROON=190,33,55
LIME=0,158,47

# White pixels where the pause and time-up texts stand (from W / 2 + 100, H / 2 - 50)
white_in_banner()
{
    convert "$E2E_SHOTS/$1.png" -crop 360x60+740+305 +repage -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:
}

# Choose the language (timeup plays in English) and start a game with a click
e2e_start
if [ "$mode" = et ]; then e2e_choose_language et; else e2e_choose_language en; fi
e2e_expect_menu "game-menu-$mode"
game_start=$(date +%s.%N)
e2e_click 650 200
sleep 1

if [ "$mode" != timeup ]; then
    language=$mode

    # Stage one: the left pillar, grass where nothing stands, no wall yet
    e2e_shot "game-stage1-$language"
    e2e_expect_pixel "game-stage1-$language" 450 600 "$MAROON"
    e2e_expect_pixel "game-stage1-$language" 150 690 "$LIME"
    e2e_expect_pixel "game-stage1-$language" 1000 690 "$LIME"
    [ "$(e2e_pixel "game-stage1-$language" 600 690)" != "$LIME" ] || e2e_fail "stage one's ground has no gap"
    [ "$(e2e_pixel "game-stage1-$language" 820 400)" != "$MAROON" ] || e2e_fail "stage one shows stage two's wall"

    # About 1130 px to the flag at 200 px/s; a longer walk still meets it from the
    # left and leaves the screen, a short walk back brings the player into view
    e2e_key_hold d 6.5
    e2e_key_hold a 1
    sleep 0.5

    # Stage two: the wall, the hanging bar, the ground across the gap; no pillar
    e2e_shot "game-stage2-$language"
    e2e_expect_pixel "game-stage2-$language" 820 400 "$MAROON"
    e2e_expect_pixel "game-stage2-$language" 520 100 "$MAROON"
    e2e_expect_pixel "game-stage2-$language" 600 690 "$LIME"
    [ "$(e2e_pixel "game-stage2-$language" 450 600)" != "$MAROON" ] || e2e_fail "stage two still shows the pillar"

    # Escape leaves the game for the menu, which stays open
    e2e_key Escape
    sleep 0.5
    e2e_expect_menu "game-back-$language"
else
    # Record from about 170 s in until well after the time-up
    sleep "$(awk -v t0="$game_start" -v now="$(date +%s.%N)" 'BEGIN { print 170 - (now - t0) }')"
    e2e_shot game-late
    e2e_expect_pixel game-late 450 600 "$MAROON"
    late_white=$(white_in_banner game-late)
    recording_start=$(date +%s.%N)
    e2e_record_start timeup

    # "Time's up!" in white over the last picture for two seconds: watch for it
    seen=
    while awk -v t0="$game_start" -v now="$(date +%s.%N)" 'BEGIN { exit !(now - t0 < 190) }'; do
        e2e_shot game-timeup
        white=$(white_in_banner game-timeup)
        if [ "$white" -gt $((late_white + 300)) ]; then
            seen=$(awk -v t0="$game_start" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - t0 }')
            break
        fi
        sleep 0.2
    done
    [ -n "$seen" ] || e2e_fail "no \"Time's up!\" on screen"
    e2e_expect_pixel game-timeup 450 600 "$MAROON"
    echo "time-up text seen $seen s into the game ($white white pixels in its place, $late_white before)"

    sleep "$(awk -v r="$recording_start" -v now="$(date +%s.%N)" 'BEGIN { print 16 - (now - r) }')"
    e2e_record_stop
    e2e_expect_menu game-timeup-menu

    # The game music before the time-up, then the death sound alone (the music has
    # stopped), which stands about 6 dB over it: loud means 3 dB over the music
    expected=$(awk -v t0="$game_start" -v r="$recording_start" 'BEGIN { printf "%.2f", 180 - (r - t0) }')
    music=$(e2e_rms 1 4)
    e2e_louder "$music" -45 || e2e_fail "no game music before the time-up (RMS $music dBFS)"
    loud=$(awk -v m="$music" 'BEGIN { print m + 3 }')
    loud_first=
    loud_count=0
    for t in $(seq 0 0.25 15.5); do
        level=$(e2e_rms "$t" 0.25)
        if e2e_louder "$level" "$loud"; then
            loud_count=$((loud_count + 1))
            [ -n "$loud_first" ] || loud_first=$t
        fi
    done
    echo "game music: RMS $music dBFS; louder than $loud dBFS from $loud_first s for $loud_count quarter seconds, time-up expected at $expected s"
    [ -n "$loud_first" ] || e2e_fail "no death sound in the recording"
    awk -v a="$loud_first" -v b="$expected" 'BEGIN { exit !(a - b < 3 && b - a < 3) }' ||
        e2e_fail "the loud stretch begins at $loud_first s, the time-up was due at $expected s"
    [ "$loud_count" -ge 3 ] && [ "$loud_count" -le 8 ] ||
        e2e_fail "the loud stretch lasts $loud_count quarter seconds, not the death sound's 1.6 s"
    death=$(e2e_rms "$loud_first" 1.5)
    peak=$(e2e_peak "$loud_first" 2)
    over=$(awk -v d="$death" -v m="$music" 'BEGIN { printf "%.1f", d - m }')
    echo "death sound: RMS $death dBFS, peak $peak dBFS, $over dB over the game music;" \
        "menu music after it: RMS $(e2e_rms "$(awk -v a="$loud_first" 'BEGIN { print a + 3 }')" 3) dBFS"
    awk -v o="$over" 'BEGIN { exit !(o >= 4 && o <= 8) }' ||
        e2e_fail "the death sound stands $over dB over the game music, not about 6 dB"
    e2e_louder "$peak" -1 && e2e_fail "the death sound peaks at $peak dBFS"
fi

e2e_key Escape
e2e_expect_running
e2e_key j
e2e_expect_exit 0
