#!/bin/bash
# Fullscreen on a monitor of the given size: the menu, a game, the levels and the
# credits screens leave no bare white where their picture should be, a click on the
# exit icon where it is drawn opens the exit confirmation, and Space gives back the
# 1280 x 720 window.
# Usage: monitors_e2e.sh STAGE_DIR SHOT_DIR WIDTHxHEIGHT
. "$(dirname "$0")/harness.sh"
E2E_SCREEN_WIDTH=${3%x*}
E2E_SCREEN_HEIGHT=${3#*x}
W=$E2E_SCREEN_WIDTH
H=$E2E_SCREEN_HEIGHT
e2e_setup "$1" "$2"

# Fails when any point of a 16 x 9 grid over SHOT that lies outside the window's
# 1280 x 720 (where every fixed-position element is drawn) is pure white, the clear
# colour that shows wherever the picture ends. One decode of the screenshot for all.
expect_covered()
{
    local format= x y i j
    for j in $(seq 0 8); do
        for i in $(seq 0 15); do
            x=$(((2 * i + 1) * W / 32))
            y=$(((2 * j + 1) * H / 18))
            [ "$x" -ge 1280 ] || [ "$y" -ge 720 ] || continue
            format="$format$x,$y=%[pixel:p{$x,$y}] "
        done
    done
    local samples bare
    samples=$(convert "$E2E_SHOTS/$1.png" -format "$format" info:)
    [ -n "$samples" ] || e2e_fail "$1.png: no points sampled"
    bare=$(echo "$samples" | tr ' ' '\n' | grep -E '=(white|s?rgba?\(255,255,255(,1)?\))$' || true)
    [ -z "$bare" ] || e2e_fail "$1.png is bare white at $(echo $bare | tr '\n' ' ')"
}

# Waits up to 10 s until the pixel at X Y of a fresh screenshot SHOT is (or, with !,
# is not) the colour.
wait_pixel()
{
    local shot=$1 x=$2 y=$3 want=$4 i got
    for i in $(seq 40); do
        e2e_expect_running
        e2e_shot "$shot"
        got=$(e2e_pixel "$shot" "$x" "$y")
        case $want in
        !*) [ "$got" != "${want#!}" ] && return 0 ;;
        *) [ "$got" = "$want" ] && return 0 ;;
        esac
        sleep 0.25
    done
    e2e_fail "$shot.png at ($x, $y) is $got, waited for $want"
}

name="monitor-${W}x${H}"
e2e_start
e2e_choose_language en
e2e_expect_menu "$name-window"

e2e_key space
for i in $(seq 40); do
    [ "$(e2e_window_size)" = "${W}x${H}" ] && break
    sleep 0.25
done
[ "$(e2e_window_size)" = "${W}x${H}" ] || e2e_fail "fullscreen size $(e2e_window_size), expected ${W}x${H}"
e2e_expect_menu "$name-menu"
expect_covered "$name-menu"

# The exit icon's middle, where the fullscreen menu draws it: (W - 25, H / 12 - 25)
e2e_click $((W - 25)) $((H / 12 - 25))
wait_pixel "$name-confirm" 10 10 0,0,0
e2e_key e
e2e_expect_menu "$name-menu-again"

# A game: the Start Game button's white face gives way to the game's picture
e2e_click 650 200
wait_pixel "$name-game" 375 200 '!255,255,255'
sleep 0.5
e2e_shot "$name-game"
expect_covered "$name-game"
e2e_key Escape
e2e_expect_menu "$name-after-game"

# Levels and credits, each left with its Back button
e2e_click 360 310
wait_pixel "$name-levels" 80 110 255,161,0
expect_covered "$name-levels"
e2e_click 100 60
e2e_expect_menu "$name-after-levels"

e2e_click $((W - 125)) $((H - 40))
wait_pixel "$name-credits" 80 110 255,161,0
expect_covered "$name-credits"
e2e_click 100 60
e2e_expect_menu "$name-after-credits"

e2e_key space
for i in $(seq 40); do
    [ "$(e2e_window_size)" = 1280x720 ] && break
    sleep 0.25
done
[ "$(e2e_window_size)" = 1280x720 ] || e2e_fail "window size $(e2e_window_size) after leaving fullscreen"
e2e_expect_menu "$name-back"

# In the window again the exit icon is where the window draws it
e2e_click 1255 35
wait_pixel "$name-confirm-window" 10 10 0,0,0
e2e_key j
e2e_expect_exit 0
echo "PASS: ${W}x${H}"
