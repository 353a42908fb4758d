#!/bin/bash
# The menu tour under a headless sway, natively or through XWayland, on one output
# of a size and scale: the window at 1280 x 720 logical pixels with the app id of
# the desktop entry, the first click where the pointer already is, clicks where
# things are drawn, the information screens, fullscreen over the output and back,
# the exit confirmation, J leaves with exit code 0, and nothing printed.
# Usage: wayland_e2e.sh STAGE_DIR SHOT_DIR VIRTUAL_KEYS FRAME_STEP WxH SCALE native|xwayland
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/wayland_harness.sh"
E2E_FRAME_STEP=$4
e2e_wayland_setup "$1" "$2" "$3" "$5" "$6" "$7"
ORANGE=255,161,0
BLACK=0,0,0
name=wayland-$7-$5-$6

# The output in logical pixels, as sway lays it out
output=$(swaymsg -t get_outputs | jq -r '.[0].rect | "\(.width)x\(.height)"')
# The pointer rests in the middle of the output, where the window will open
swaymsg -q seat - cursor set $((${output%x*} / 2)) $((${output#*x} / 2))

e2e_start
[ "$(e2e_window_size)" = 1280x720 ] || e2e_fail "window size $(e2e_window_size), expected 1280x720"
if [ "$7" = native ]; then
    [ "$(e2e_view .app_id)" = '"halvora"' ] || e2e_fail "app id $(e2e_view .app_id), expected halvora"
fi
e2e_shot "$name-language"
e2e_key Return
e2e_expect_menu "$name-menu"

# The first click, the pointer not moved since the window opened under it: the
# Levels button lies across the window's middle (the help icon is at (0, 0))
e2e_press_here
e2e_shot "$name-levels"
e2e_expect_pixel "$name-levels" 218 300 "$BLACK"
e2e_expect_pixel "$name-levels" 80 110 "$ORANGE"
e2e_key Escape
e2e_expect_menu "$name-menu-again"

# The other information screens, each by a click where it is drawn
for screen in help:25:25 credits:1150:690; do
    IFS=: read -r title x y <<<"$screen"
    e2e_click "$x" "$y"
    e2e_shot "$name-$title"
    e2e_expect_pixel "$name-$title" 270 50 "$ORANGE"
    e2e_key Escape
    e2e_expect_menu "$name-menu-$title"
done

# Fullscreen covers the output, and leaving gives the window back
e2e_key space
e2e_expect_window_size "$output"
e2e_expect_menu "$name-fullscreen"
e2e_key space
e2e_expect_window_size 1280x720
e2e_expect_menu "$name-window"

# Escape asks, E stays; Escape asks again, J leaves
e2e_key Escape
e2e_shot "$name-confirm"
e2e_expect_pixel "$name-confirm" 10 10 "$BLACK"
e2e_key e
e2e_expect_menu "$name-stays"
e2e_key Escape
e2e_key j
e2e_expect_exit 0
if [ -s "$E2E_WORK/game.log" ]; then
    e2e_fail "the game printed $(wc -l <"$E2E_WORK/game.log") lines, the first: $(head -n 1 "$E2E_WORK/game.log")"
fi
