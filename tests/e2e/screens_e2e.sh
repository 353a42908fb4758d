#!/bin/bash
# Choose a language, open the levels, how-to-play and credits screens from the
# menu with real clicks, check each one's picture, leave each once with the Back
# button and once with Escape (the menu stays open), then leave with Escape and J.
# Usage: screens_e2e.sh STAGE_DIR SHOT_DIR et|en
. "$(dirname "$0")/harness.sh"
e2e_setup "$1" "$2"
language=$3
ORANGE=255,161,0
WHITE=255,255,255
BLACK=0,0,0
GREEN=0,228,48

# Opens a screen with a click at X Y, takes SHOT and checks the orange Back button.
open_screen()
{
    e2e_click "$2" "$3"
    sleep 0.3
    e2e_shot "$1"
    e2e_expect_pixel "$1" 80 110 "$ORANGE"
    e2e_expect_pixel "$1" 270 50 "$ORANGE"
}

# A pixel within 12 of a colour in every channel, for the tiles' gradients.
expect_near()
{
    local got
    got=$(e2e_pixel "$1" "$2" "$3")
    awk -v got="$got" -v want="$4" 'BEGIN { split(got, g, ","); split(want, w, ",")
        for (i = 1; i <= 3; i++) if (g[i] - w[i] > 12 || w[i] - g[i] > 12) exit 1 }' ||
        e2e_fail "$1.png at ($2, $3) is $got, expected about $4"
}

# Fails unless the heading region {X, Y, W, H} of SHOT differs from the other
# language's screenshot of the same screen, when the other run has left one.
expect_heading_differs()
{
    local other=et
    [ "$language" = et ] && other=en
    [ -f "$E2E_SHOTS/$1-$other.png" ] || return 0
    local crop="$4x$5+$2+$3" ae
    ae=$(compare -metric AE "$E2E_SHOTS/$1-$language.png[$crop]" "$E2E_SHOTS/$1-$other.png[$crop]" null: 2>&1 || true)
    awk -v ae="${ae%% *}" 'BEGIN { exit !(ae + 0 > 500) }' ||
        e2e_fail "$1 heading looks the same in $language and $other ($ae differing pixels)"
}

e2e_start
e2e_choose_language "$language"
e2e_expect_menu "screens-menu-$language"

for way in back escape; do
    for screen in levels help credits; do
        shot=$screen-$language
        case $screen in
        levels)
            # Black frames in both rows; tile 1 starts green, tile 10 ends black
            open_screen "$shot" 360 310
            e2e_expect_pixel "$shot" 218 300 "$BLACK"
            e2e_expect_pixel "$shot" 218 500 "$BLACK"
            expect_near "$shot" 228 330 "$GREEN"
            expect_near "$shot" 1120 520 "$BLACK"
            expect_heading_differs levels 470 45 430 100
            ;;
        help)
            # No picture: white background
            open_screen "$shot" 10 10
            e2e_expect_pixel "$shot" 40 300 "$WHITE"
            e2e_expect_pixel "$shot" 1200 650 "$WHITE"
            expect_heading_differs help 420 90 580 70
            ;;
        credits)
            # The menu's own background picture where no text lies
            open_screen "$shot" 1040 650
            e2e_expect_pixel "$shot" 40 300 "$(e2e_pixel "screens-menu-$language" 40 300)"
            e2e_expect_pixel "$shot" 1200 650 "$(e2e_pixel "screens-menu-$language" 1200 650)"
            [ "$(e2e_pixel "$shot" 40 300)" != "$WHITE" ] || e2e_fail "$shot.png has no background picture"
            expect_heading_differs credits 540 50 260 50
            ;;
        esac
        if [ "$way" = back ]; then e2e_click 100 60; else e2e_key Escape; fi
        sleep 0.3
        e2e_expect_menu "after-$screen-$way"
    done
done

e2e_key Escape
e2e_expect_running
e2e_key j
e2e_expect_exit 0
