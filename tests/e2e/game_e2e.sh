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
    e2e_white_pixels "$E2E_SHOTS/$1.png" 360x60+740+305
}

# Choose the language (timeup plays in English) and start a game with a click
e2e_start
if [ "$mode" = et ]; then e2e_choose_language et; else e2e_choose_language en; fi
e2e_expect_menu "game-menu-$mode"
# The game's clock starts between the click and its first frame
game_start=$(date +%s.%N)
e2e_click 650 200
# Stage one's left pillar: the game is up
for i in $(seq 600); do
    e2e_expect_running
    e2e_shot game-first
    [ "$(e2e_pixel game-first 450 600)" = "$MAROON" ] && break
    [ "$i" = 600 ] && e2e_fail "no game screen 60 s after clicking Start Game"
    sleep 0.1
done
game_shown=$(date +%s.%N)

if [ "$mode" != timeup ]; then
    language=$mode

    # Stage one: the left pillar, grass where nothing stands, no wall yet
    e2e_shot "game-stage1-$language"
    e2e_expect_pixel "game-stage1-$language" 450 600 "$MAROON"
    e2e_expect_pixel "game-stage1-$language" 150 690 "$LIME"
    e2e_expect_pixel "game-stage1-$language" 1000 690 "$LIME"
    [ "$(e2e_pixel "game-stage1-$language" 600 690)" != "$LIME" ] || e2e_fail "stage one's ground has no gap"
    [ "$(e2e_pixel "game-stage1-$language" 820 400)" != "$MAROON" ] || e2e_fail "stage one shows stage two's wall"

    # About 1130 px to the flag at 200 px/s, 6 s at 30 frames a second or more; a
    # loaded machine's long frames slow the walk down, so walk until stage two's
    # wall shows. A longer walk still meets the flag from the left and leaves the
    # screen, a short walk back brings the player into view
    xdotool keydown d
    sleep 5
    for i in $(seq 60); do
        e2e_shot game-walk
        [ "$(e2e_pixel game-walk 820 400)" = "$MAROON" ] && break
        sleep 0.5
    done
    sleep 0.5
    xdotool keyup d
    sleep 0.25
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
    # Record from about 160 s in until well after the time-up. The game counts its
    # 180 s from before its first frame showed, so at 150 s after that it still runs
    sleep "$(awk -v t0="$game_shown" -v now="$(date +%s.%N)" 'BEGIN { t = 150 - (now - t0); print (t > 0 ? t : 0) }')"
    e2e_shot game-late
    e2e_expect_pixel game-late 450 600 "$MAROON"
    late_white=$(white_in_banner game-late)
    recording_start=$(date +%s.%N)
    e2e_record_start timeup

    # "Time's up!" in white over the last picture for two seconds: watch for it, for
    # as long as a busy machine may take to show it. Each look grabs only the part of
    # the window from the pillar to the text, unencoded, so a busy machine's looks
    # stay well inside those two seconds
    seen=
    while awk -v t0="$game_shown" -v now="$(date +%s.%N)" 'BEGIN { exit !(now - t0 < 240) }'; do
        e2e_expect_running
        import -display "$DISPLAY" -window "$E2E_WINDOW" -crop 651x301+450+305 +repage "$E2E_WORK/look.miff" 2>/dev/null ||
            continue
        white=$(e2e_white_pixels "$E2E_WORK/look.miff" 360x60+290+0)
        if [ "$white" -gt $((late_white + 300)) ]; then
            seen=$(awk -v t0="$game_start" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - t0 }')
            break
        fi
    done
    [ -n "$seen" ] || e2e_fail "no \"Time's up!\" on screen 240 s after the game showed"
    convert "$E2E_WORK/look.miff" "$E2E_SHOTS/game-timeup.png"
    # Over the game's last picture: the pillar, at (450, 600) in the window
    pillar=$(e2e_pixel_in "$E2E_WORK/look.miff" 0 295)
    [ "$pillar" = "$MAROON" ] || e2e_fail "game-timeup.png at (0, 295) is $pillar, expected the pillar's $MAROON"
    echo "time-up text seen $seen s into the game ($white white pixels in its place, $late_white before)"

    # The menu back, and the recording 8 s past the text: the null sink plays in real
    # time, so the recording's length is the sound's own clock
    e2e_expect_menu game-timeup-menu
    recorded_until=$(awk -v t0="$game_start" -v r="$recording_start" -v s="$seen" 'BEGIN { print s - (r - t0) + 8 }')
    e2e_recorded "$recorded_until"
    e2e_record_stop

    # The game music up to the time-up, then the death sound alone (the music has
    # stopped): the loudest 1.2 s near the moment the text was seen, which came
    # at most its two seconds (and a loaded machine's slow frames) after the sound
    expected=$(awk -v t0="$game_start" -v r="$recording_start" 'BEGIN { printf "%.2f", 180 - (r - t0) }')
    seen_at=$(awk -v t0="$game_start" -v r="$recording_start" -v s="$seen" 'BEGIN { printf "%.1f", s - (r - t0) }')
    music=$(e2e_rms 1 "$(awk -v e="$expected" 'BEGIN { print e - 2 }')")
    e2e_louder "$music" -45 || e2e_fail "no game music before the time-up (RMS $music dBFS)"
    death=-200
    death_start=
    for t in $(seq "$(awk -v s="$seen_at" 'BEGIN { print s - 3.5 }')" 0.1 "$seen_at"); do
        level=$(e2e_rms "$t" 1.2)
        if e2e_louder "$level" "$death"; then
            death=$level
            death_start=$t
        fi
    done
    peak=$(e2e_peak "$death_start" 1.6)
    over=$(awk -v d="$death" -v m="$music" 'BEGIN { printf "%.1f", d - m }')
    echo "game music: RMS $music dBFS; death sound from $death_start s (time-up due at $expected s, text seen at $seen_at s):" \
        "RMS $death dBFS, peak $peak dBFS, $over dB over the music;" \
        "menu music after it: RMS $(e2e_rms "$(awk -v s="$seen_at" 'BEGIN { print s + 3 }')" 4) dBFS"
    awk -v o="$over" 'BEGIN { exit !(o >= 4 && o <= 9) }' ||
        e2e_fail "the death sound stands $over dB over the game music, not about 6 dB"
    e2e_louder "$peak" -1 && e2e_fail "the death sound peaks at $peak dBFS"
fi

e2e_key Escape
e2e_expect_running
e2e_key j
e2e_expect_exit 0
