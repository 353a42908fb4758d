#!/bin/bash
# The first gamepad, played through GLFW's own Linux joystick code: the virtual pad
# (tests/pad) stands in for a USB Xbox 360 pad and takes one scripted step per frame,
# so a hold lasts an exact number of frames.
#   language: D-pad holds of 1 to 4 frames move the highlight 1 to 4 times; a
#             held A chooses nothing, its release chooses
#   game:     a held A in the menu starts nothing, its release starts a game; the
#             D-pad walks both ways and adds to A and D; Start pauses once per press
#             and the paused pad moves nothing; A jumps, the jump heard once each
#   exit:     X's release asks without answering; X stays, A leaves with exit code 0
#   absent:   no pad at all; the keyboard plays, the pad's steps do nothing
#   unplug:   the pad pulled out in a game and plugged back in
#   tour:     one of the pads players plug in (a setup of the virtual pad, with its
#             real identity and codes), through the language screen, the menu, a
#             game and the exit confirmation: the D-pad, A, X and Start each do
#             their part once. A pad that no mapping knows answers nothing and
#             breaks nothing. MAPPINGS, when given, is SDL_GAMECONTROLLERCONFIG.
# The pad is loaded after the frame-stepping preload, which stays idle here: the
# two must work together, as a scenario may step the frames of a padded game.
# Usage: gamepad_e2e.sh STAGE_DIR SHOT_DIR VIRTUAL_PAD FRAME_STEP SOUND_ONSETS CASE
#        gamepad_e2e.sh STAGE_DIR SHOT_DIR VIRTUAL_PAD FRAME_STEP SOUND_ONSETS tour SETUP
#                       answers|nothing [MAPPINGS]
. "$(dirname "$0")/harness.sh"
e2e_setup "$1" "$2"
VIRTUAL_PAD=$3
FRAME_STEP=$4
SOUND_ONSETS=$5
CASE=$6
LIGHTGRAY=200,200,200
MAROON=190,33,55
BLACK=0,0,0

export VIRTUAL_PAD_SCRIPT="$E2E_WORK/pad" VIRTUAL_PAD_LOG="$E2E_WORK/pad.log"
mkfifo "$VIRTUAL_PAD_SCRIPT"
PAD_STEPS=0

# Starts the game with the pad (plugged in unless $1 is "unplugged") and opens the
# pad's script; the pipe holds a batch of steps until the game takes them.
pad_start()
{
    [ "${1:-}" = unplugged ] && export VIRTUAL_PAD_UNPLUGGED=1
    LD_PRELOAD="$FRAME_STEP:$VIRTUAL_PAD" e2e_start
    exec 9<>"$VIRTUAL_PAD_SCRIPT"
    [ "${1:-}" = unplugged ] && return 0
    local i
    for i in $(seq 200); do
        grep -q '^open /dev/input/event[0-9]* (played)$' "$VIRTUAL_PAD_LOG" 2>/dev/null && return 0
        sleep 0.05
    done
    e2e_fail "the game did not open the pad"
}

# Gives the pad steps, one per frame, and waits until the game has taken them and
# presented the frame after the last one: pad STEP... (a step: "+a -right", ".")
pad()
{
    local batch
    batch=$(printf '%s\n' "$@" . . .)
    PAD_STEPS=$((PAD_STEPS + $# + 3))
    printf '%s\n' "$batch" >&9
    local i
    for i in $(seq 400); do
        [ "$(grep -c '^step ' "$VIRTUAL_PAD_LOG")" -ge "$PAD_STEPS" ] && return 0
        e2e_expect_running
        sleep 0.025
    done
    e2e_fail "the game did not take the pad's steps: $(tail -2 "$VIRTUAL_PAD_LOG")"
}

# N steps that change nothing
idle()
{
    local i
    for i in $(seq "$1"); do echo .; done
}

# A button or direction held for N frames: held NAME N
held()
{
    echo "+$1"
    idle $(($2 - 1))
    echo "-$1"
}

# Which language the language screen highlights
highlight()
{
    e2e_shot "$1"
    if [ "$(e2e_pixel "$1" 545 310)" = "$LIGHTGRAY" ]; then
        echo et
    elif [ "$(e2e_pixel "$1" 545 370)" = "$LIGHTGRAY" ]; then
        echo en
    else
        echo none
    fi
}

expect_game()
{
    e2e_shot "$1"
    e2e_expect_pixel "$1" 450 600 "$MAROON"
}

expect_confirmation()
{
    e2e_shot "$1"
    e2e_expect_pixel "$1" 10 10 "$BLACK"
    e2e_expect_pixel "$1" 1270 700 "$BLACK"
}

# The box around the player's shirt, a colour nothing else in the game has, in
# screenshot NAME: "WxH+X+Y", its width 0 when none shows
shirt_box()
{
    convert "$E2E_SHOTS/$1.png" -fill black +opaque '#2896AA' -fill white -opaque '#2896AA' -format '%@' info:
}

# The player: "x y" of the shirt's top left
player()
{
    e2e_shot "$1"
    local box
    box=$(shirt_box "$1")
    [ -n "$box" ] && [ "${box%%x*}" != 0 ] || e2e_fail "no player in $1.png (off the screen, or behind a pillar)"
    echo "$box" | sed 's/^[0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\)$/\1 \2/'
}

# White pixels where the pause text stands (W / 2 + 100, H / 2 - 50)
pause_text()
{
    e2e_shot "$1"
    e2e_white_pixels "$E2E_SHOTS/$1.png" 360x60+740+305
}

# Fails unless the player's x changed as expected between two "x y" answers: moved
# BEFORE AFTER right|left|none
moved()
{
    local before=${1%% *} after=${2%% *}
    case $3 in
        right) [ "$after" -gt $((before + 10)) ] ;;
        left) [ "$after" -lt $((before - 10)) ] ;;
        none) [ "$after" -ge $((before - 1)) ] && [ "$after" -le $((before + 1)) ] ;;
    esac || e2e_fail "the player went from x $before to x $after, expected to move $3 ($4)"
}

# Fails unless the player stands where it stood: on_ground NOW BEFORE WHAT (a long
# frame lets gravity sink it a pixel or two before the ground rule lifts it back)
on_ground()
{
    local now=${1#* } before=${2#* }
    [ "$now" -ge $((before - 3)) ] && [ "$now" -le $((before + 3)) ] ||
        e2e_fail "the player is at y $now, not on the ground at y $before ($3)"
}

# Bursts of sound in the last recording: stretches of 10 ms windows louder than
# -40 dBFS, apart by more than 0.2 s. Prints their count and the longest, in seconds
sound_bursts()
{
    sox "$E2E_RECORDING" -t dat -c 1 - 2>/dev/null | awk '
        /^;/ { next }
        { sum += $2 * $2; n++ }
        n == 441 {
            if (sum / n > 0.0001) {
                if (quiet >= 20) { bursts++; length_ = 1 } else length_ += quiet + 1
                quiet = 0
                if (length_ > longest) longest = length_
            } else {
                quiet++
            }
            sum = 0; n = 0
        }
        BEGIN { quiet = 20 }
        END { printf "%d %.2f\n", bursts, longest / 100 }'
}

# How many times the jump sound starts in the last recording (tests/e2e/sound_onsets.c)
jump_sound_starts()
{
    sox "$E2E_STAGE/sfx/362328__kelmo__platform-jump.mp3" -r 44100 -c 1 -t f32 "$E2E_WORK/jump.f32"
    sox "$E2E_RECORDING" -c 1 -t f32 "$E2E_WORK/recording.f32"
    "$SOUND_ONSETS" "$E2E_WORK/jump.f32" "$E2E_WORK/recording.f32" | wc -l
}

case $CASE in
language)
    pad_start
    [ "$(highlight language-start)" = et ] || e2e_fail "the language screen does not start on Eesti"
    # A D-pad held for an odd number of frames moves to the other entry, an even number back
    for row in "1 down en" "2 up en" "3 down et" "4 up et"; do
        read -r frames direction expected <<<"$row"
        mapfile -t steps < <(held "$direction" "$frames")
        pad "${steps[@]}"
        got=$(highlight "language-held-$frames")
        [ "$got" = "$expected" ] || e2e_fail "D-pad $direction held $frames frames: $got highlighted, expected $expected"
    done
    pad "+down" "-down"
    mapfile -t steps < <(echo +a; idle 30)
    pad "${steps[@]}"
    [ "$(highlight language-a-held)" = en ] || e2e_fail "a held A left the language screen"
    pad "-a"
    e2e_expect_menu language-a-released
    # The release that chose is not seen again by the menu: no game starts
    pad $(idle 20)
    e2e_expect_menu language-menu-stays
    e2e_key Escape
    e2e_key j
    e2e_expect_exit 0
    ;;

game)
    pad_start
    e2e_choose_language en
    e2e_expect_menu pad-menu
    mapfile -t steps < <(echo +a; idle 30)
    pad "${steps[@]}"
    e2e_expect_menu pad-menu-a-held
    pad "-a"
    expect_game pad-game
    start=$(player pad-game-start)

    # The D-pad walks both ways. The game moves by time, at most 1/30 s a frame: 20
    # frames are 67 px at 60 frames a second and 133 px on a busy machine, short of
    # the pillar the player would hide behind
    mapfile -t steps < <(held right 20)
    pad "${steps[@]}"
    walked=$(player pad-walked-right)
    moved "$start" "$walked" right "D-pad right"
    mapfile -t steps < <(held left 15)
    pad "${steps[@]}"
    back=$(player pad-walked-left)
    moved "$walked" "$back" left "D-pad left"

    # The D-pad adds to the keyboard: against A or D the player stands still, and
    # walks as soon as the D-pad is let go
    for row in "d left right" "a right left"; do
        read -r key direction keyAlone <<<"$row"
        xdotool keydown "$key"
        pad "+$direction"
        sleep 0.3
        first=$(player "pad-and-$key-1")
        sleep 0.4
        second=$(player "pad-and-$key-2")
        moved "$first" "$second" none "D-pad $direction with $key"
        pad "-$direction"
        sleep 0.2
        xdotool keyup "$key"
        alone=$(player "pad-and-$key-alone")
        moved "$second" "$alone" "$keyAlone" "$key alone"
    done

    # Start held for four frames pauses once; the paused pad neither walks nor jumps
    running_text=$(pause_text pad-running)
    mapfile -t steps < <(held start 4)
    pad "${steps[@]}"
    paused_text=$(pause_text pad-paused)
    [ "$paused_text" -gt $((running_text + 200)) ] ||
        e2e_fail "Start did not pause ($paused_text white pixels in the pause text's place, $running_text before)"
    still=$(player pad-paused-before)
    mapfile -t steps < <(echo "+right +a"; idle 15; echo "-right -a")
    pad "${steps[@]}"
    after=$(player pad-paused-after)
    moved "$still" "$after" none "D-pad right and A while paused"
    on_ground "$after" "$still" "A while paused"
    mapfile -t steps < <(held start 3)
    pad "${steps[@]}"
    [ "$(pause_text pad-resumed)" -lt $((running_text + 200)) ] || e2e_fail "Start did not end the pause"

    # To stage two, where the game music has stopped, walking with the D-pad and D
    xdotool keydown d
    pad "+right"
    for i in $(seq 60); do
        e2e_shot pad-to-stage-two
        [ "$(e2e_pixel pad-to-stage-two 820 400)" = "$MAROON" ] && break
        sleep 0.05
    done
    xdotool keyup d
    e2e_expect_pixel pad-to-stage-two 820 400 "$MAROON"
    pad "-right"
    # Back into view, left of the flag, ten frames at a time
    for i in $(seq 40); do
        e2e_shot pad-back-in-view
        x=$(shirt_box pad-back-in-view 2>/dev/null | sed -n 's/^[1-9][0-9]*x[0-9]*+\([0-9]*\)+.*/\1/p')
        [ -n "$x" ] && [ "$x" -lt 1100 ] && break
        mapfile -t steps < <(held left 10)
        pad "${steps[@]}"
    done
    ground=$(player pad-stage-two)

    # Three presses of A, three jumps, each heard once. The second holds A for about
    # half a second, longer than the sound and shorter than the jump (both run on
    # the clock, not on frames); the sound must not start again while A is held.
    # A busy machine's starved audio may stretch a sound or split it, so it is the
    # sound's starts that are counted
    e2e_record_start jumps
    for jump in 1 2 3; do
        if [ "$jump" = 2 ]; then
            pad "+a"
            sleep 0.4
            pad "-a"
        else
            mapfile -t steps < <(held a 3; idle 9)
            pad "${steps[@]}"
            air=$(player "pad-jump-$jump")
            [ "${air#* }" -lt $((${ground#* } - 60)) ] || e2e_fail "A did not jump (the player at $air, $ground on the ground)"
        fi
        pad $(idle 80)
        on_ground "$(player "pad-landed-$jump")" "$ground" "jump $jump"
    done
    sleep 0.3
    e2e_record_stop
    cp "$E2E_RECORDING" "$E2E_SHOTS/pad-jumps.wav"
    read -r bursts longest <<<"$(sound_bursts)"
    starts=$(jump_sound_starts)
    echo "three jumps with the pad: the jump sound started $starts times, in $bursts bursts of sound (the longest $longest s)"
    [ "$starts" = 3 ] || e2e_fail "three jumps started the jump sound $starts times, expected 3"

    e2e_key Escape
    e2e_expect_menu pad-game-left
    e2e_key Escape
    e2e_key j
    e2e_expect_exit 0
    ;;

exit)
    pad_start
    e2e_choose_language et
    e2e_expect_menu pad-exit-menu
    mapfile -t steps < <(echo +x; idle 20)
    pad "${steps[@]}"
    e2e_expect_menu pad-exit-x-held
    # X's release asks, and the same release does not answer
    pad "-x" $(idle 20)
    expect_confirmation pad-exit-asked
    e2e_expect_running
    pad "+x" "-x"
    e2e_expect_menu pad-exit-stayed
    pad "+x" "-x"
    expect_confirmation pad-exit-asked-again
    mapfile -t steps < <(echo +a; idle 20)
    pad "${steps[@]}"
    expect_confirmation pad-exit-a-held
    e2e_expect_running
    printf '%s\n' -a >&9
    e2e_expect_exit 0
    ;;

absent)
    pad_start unplugged
    pad "+down" "-down"
    [ "$(highlight absent-language)" = et ] || e2e_fail "the absent pad moved the highlight"
    e2e_choose_language en
    e2e_expect_menu absent-menu
    pad "+a" "-a" "+x" "-x"
    e2e_expect_menu absent-menu-pad
    e2e_click 650 200
    expect_game absent-game
    start=$(player absent-start)
    e2e_key_hold d 0.5
    walked=$(player absent-walked)
    moved "$start" "$walked" right "D with no pad"
    mapfile -t steps < <(held right 30)
    pad "${steps[@]}"
    moved "$walked" "$(player absent-pad-right)" none "D-pad right with no pad"
    e2e_key Escape
    e2e_expect_menu absent-back
    e2e_key Escape
    e2e_key j
    e2e_expect_exit 0
    ;;

unplug)
    pad_start
    e2e_choose_language en
    e2e_expect_menu unplug-menu
    pad "+a" "-a"
    expect_game unplug-game
    start=$(player unplug-start)
    mapfile -t steps < <(held right 20)
    pad "${steps[@]}"
    walked=$(player unplug-walked)
    moved "$start" "$walked" right "D-pad right before unplugging"

    # Pulled out with the D-pad held: the player stops, and no button acts
    pad "+right" "unplug"
    grep -q 'ENODEV' "$VIRTUAL_PAD_LOG" || e2e_fail "the game did not see the pad go"
    stopped=$(player unplug-stopped)
    mapfile -t steps < <(idle 20; held a 3; idle 20; held start 3)
    pad "${steps[@]}"
    away=$(player unplug-away)
    moved "$stopped" "$away" none "D-pad right, A and Start with the pad pulled out"
    on_ground "$away" "$stopped" "A with the pad pulled out"
    e2e_key_hold d 0.5
    moved "$away" "$(player unplug-keyboard)" right "D with the pad pulled out"

    # Plugged back in, the pad walks again
    pad "-right" "plug"
    [ "$(grep -c '^open /dev/input/event0 (played)$' "$VIRTUAL_PAD_LOG")" = 2 ] || e2e_fail "the game did not open the pad again"
    back=$(player unplug-back)
    mapfile -t steps < <(held left 20)
    pad "${steps[@]}"
    moved "$back" "$(player unplug-back-left)" left "D-pad left after plugging back in"
    e2e_key Escape
    e2e_expect_menu unplug-left
    e2e_key Escape
    e2e_key j
    e2e_expect_exit 0
    ;;

tour)
    export VIRTUAL_PAD_SETUP=$7
    ANSWERS=$8
    [ $# -ge 9 ] && export SDL_GAMECONTROLLERCONFIG=$9
    pad_start
    if [ "$VIRTUAL_PAD_SETUP" = second-slot ]; then
        # The first pad pulled out: the played one stays in the second slot
        pad unplug:0
        grep -q '^read /dev/input/event0: ENODEV$' "$VIRTUAL_PAD_LOG" || e2e_fail "the game did not see the first pad go"
    fi
    [ "$(highlight tour-language)" = et ] || e2e_fail "the language screen does not start on Eesti"

    if [ "$ANSWERS" = nothing ]; then
        # A plain joystick: no button and no direction does anything, and the keys play on
        mapfile -t steps < <(held down 2; held a 3; held x 3; held start 3)
        pad "${steps[@]}"
        [ "$(highlight tour-unmapped-language)" = et ] || e2e_fail "a pad no mapping knows moved or chose"
        e2e_choose_language en
        e2e_expect_menu tour-unmapped-menu
        mapfile -t steps < <(held a 3; held x 3; idle 10)
        pad "${steps[@]}"
        e2e_expect_menu tour-unmapped-menu-after
        e2e_key Escape
        e2e_key j
        e2e_expect_exit 0
        exit 0
    fi

    # The D-pad moves the highlight, one frame held one move
    for row in "down en" "up et" "down en"; do
        read -r direction expected <<<"$row"
        mapfile -t steps < <(held "$direction" 1)
        pad "${steps[@]}"
        got=$(highlight "tour-language-$direction")
        [ "$got" = "$expected" ] || e2e_fail "D-pad $direction: $got highlighted, expected $expected"
    done
    # Buttons that are no A choose nothing: B, Y, Back, and the Share button, which
    # Xbox Series pads report with a key code below every button's
    buttons=(+b -b +y -y +back -back)
    case $VIRTUAL_PAD_SETUP in xbox-series-*) buttons+=(+share -share) ;; esac
    pad "${buttons[@]}"
    [ "$(highlight tour-language-other-buttons)" = en ] || e2e_fail "a button that is no A chose or moved"
    # A chooses when it is let go
    mapfile -t steps < <(echo +a; idle 10)
    pad "${steps[@]}"
    [ "$(highlight tour-language-a-held)" = en ] || e2e_fail "a held A left the language screen"
    pad -a
    e2e_expect_menu tour-menu

    # X asks, X stays; A starts a game
    mapfile -t steps < <(held x 3)
    pad "${steps[@]}"
    expect_confirmation tour-asked
    mapfile -t steps < <(held x 3)
    pad "${steps[@]}"
    e2e_expect_menu tour-stayed
    mapfile -t steps < <(held a 3)
    pad "${steps[@]}"
    expect_game tour-game

    # The D-pad walks, A jumps, Start pauses and resumes
    start=$(player tour-game-start)
    mapfile -t steps < <(held right 20)
    pad "${steps[@]}"
    walked=$(player tour-walked)
    moved "$start" "$walked" right "D-pad right"
    mapfile -t steps < <(held a 3; idle 6)
    pad "${steps[@]}"
    air=$(player tour-jump)
    [ "${air#* }" -lt $((${walked#* } - 40)) ] || e2e_fail "A did not jump (the player at $air, $walked on the ground)"
    pad $(idle 80)
    running_text=$(pause_text tour-running)
    mapfile -t steps < <(held start 3)
    pad "${steps[@]}"
    [ "$(pause_text tour-paused)" -gt $((running_text + 200)) ] || e2e_fail "Start did not pause"
    mapfile -t steps < <(held start 3)
    pad "${steps[@]}"
    [ "$(pause_text tour-resumed)" -lt $((running_text + 200)) ] || e2e_fail "Start did not end the pause"

    # Back in the menu, X asks and A leaves
    e2e_key Escape
    e2e_expect_menu tour-back
    mapfile -t steps < <(held x 3)
    pad "${steps[@]}"
    expect_confirmation tour-asked-again
    mapfile -t steps < <(held a 3)
    printf '%s\n' "${steps[@]}" >&9
    e2e_expect_exit 0
    ;;

*)
    e2e_fail "unknown case $CASE"
    ;;
esac
