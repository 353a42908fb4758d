#!/bin/bash
# The how-to-play screen's first frame, caught exactly: the game is stepped one
# presented frame at a time (frame_step.so), the help icon is pressed while it
# waits, and the next frame it presents, the first after the click, must be the
# help screen alone: the same picture as the screen shows a moment later, with
# none of the menu's shapes under it.
# Usage: help_first_frame_e2e.sh STAGE_DIR SHOT_DIR FRAME_STEP_LIBRARY
. "$(dirname "$0")/harness.sh"
e2e_setup "$1" "$2"
FRAME_STEP=$3

# Waits until the game has stopped itself after a frame.
wait_stopped()
{
    local i
    for i in $(seq 200); do
        [ "$(awk '{ print $3 }' "/proc/$E2E_GAME/stat" 2>/dev/null)" = T ] && return 0
        sleep 0.05
    done
    e2e_fail "the game did not stop after a frame ($1)"
}

LD_PRELOAD="$FRAME_STEP" e2e_start
e2e_choose_language en
e2e_expect_menu help-first-menu

# Step: stop after the next frame, press the help icon while stopped, run to the next frame
xdotool mousemove --window "$E2E_WINDOW" 20 20
sleep 0.3
kill -USR1 "$E2E_GAME"
wait_stopped "stepping on"
xdotool mousedown 1
sleep 0.3
kill -CONT "$E2E_GAME"
wait_stopped "the click's frame"
e2e_shot help-first-frame

# Run on freely and look again
xdotool mouseup 1
kill -USR1 "$E2E_GAME"
kill -CONT "$E2E_GAME"
sleep 1
e2e_shot help-settled
e2e_expect_pixel help-settled 650 145 255,255,255

differing=$(compare -metric AE "$E2E_SHOTS/help-first-frame.png" "$E2E_SHOTS/help-settled.png" null: 2>&1 || true)
echo "the first help frame differs from the settled one in $differing pixels"
[ "$differing" = 0 ] || e2e_fail "the first help frame shows more than the help screen ($differing pixels differ)"

e2e_key Escape
e2e_expect_menu help-first-back
e2e_key Escape
e2e_key j
e2e_expect_exit 0
