#!/bin/bash
# Choose a language, see the menu, open and leave the exit confirmation, switch
# to fullscreen and back, and leave with J: exit code 0.
# Usage: menu_e2e.sh STAGE_DIR SHOT_DIR et|en
. "$(dirname "$0")/harness.sh"
e2e_setup "$1" "$2"
language=$3
LIGHTGRAY=200,200,200
WHITE=255,255,255
BLACK=0,0,0

e2e_start
e2e_shot "language-$language"
# Task bars show the window's own icon: the desktop icon's 48 px picture
xprop -id "$E2E_WINDOW" _NET_WM_ICON >"$E2E_WORK/icon"
grep -q 'Icon (48 x 48)' "$E2E_WORK/icon" || e2e_fail "the window has no 48 px icon: $(head -c 200 "$E2E_WORK/icon")"
e2e_expect_pixel "language-$language" 545 310 "$LIGHTGRAY"
e2e_expect_pixel "language-$language" 545 370 "$WHITE"

e2e_record_start language
if [ "$language" = en ]; then
    e2e_key Down
    e2e_shot language-moved
    e2e_expect_pixel language-moved 545 310 "$WHITE"
    e2e_expect_pixel language-moved 545 370 "$LIGHTGRAY"
fi
e2e_key Return
sleep 0.5
e2e_record_stop
E2E_LANGUAGE_RECORDING=$E2E_RECORDING

# The menu: the Start Game button's outline, whatever the background
e2e_expect_menu "menu-$language"
e2e_expect_pixel "menu-$language" 650 295 "$BLACK"

# Escape asks; E stays
e2e_key Escape
e2e_shot "confirm-$language"
e2e_expect_pixel "confirm-$language" 10 10 "$BLACK"
e2e_expect_pixel "confirm-$language" 1270 700 "$BLACK"
e2e_key e
e2e_expect_menu menu-again

# Space: fullscreen at the monitor's size, then back to the window
e2e_key space
e2e_expect_window_size "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}"
e2e_expect_menu "fullscreen-$language"
e2e_key space
e2e_expect_window_size 1280x720

# The menu music is heard, unclipped; a click in the sound icon area silences it
# for good (the area lies inside the Credits label's, so the credits open too)
e2e_record music 2
e2e_expect_music "the menu music"
e2e_click 1150 690
e2e_key Escape
e2e_record muted 1.5
level=$(e2e_rms 0.2 1.2)
echo "muted menu: RMS $level dBFS"
e2e_louder "$level" -70 && e2e_fail "the menu music still plays after the mute click (RMS $level dBFS)"
e2e_expect_menu menu-muted

# Escape asks again; J leaves
e2e_key Escape
e2e_expect_running
e2e_key j
e2e_expect_exit 0
# A whole run with every file in place says nothing: no information lines, and none
# of the warnings raylib gives for what the game expects (fonts without some of the
# code points asked for)
if [ -s "$E2E_WORK/game.log" ]; then
    e2e_fail "the game printed $(wc -l <"$E2E_WORK/game.log") lines, the first: $(head -n 1 "$E2E_WORK/game.log")"
fi

# Moving the highlight is heard
if [ "$language" = en ]; then
    E2E_RECORDING=$E2E_LANGUAGE_RECORDING
    peak=$(e2e_peak 0 0.6)
    echo "language screen ding: peak $peak dBFS"
    e2e_louder "$peak" -30 || e2e_fail "no ding when the highlight moves (peak $peak dBFS)"
fi
