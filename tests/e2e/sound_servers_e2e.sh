#!/bin/bash
# The game on the sound setups besides PulseAudio's: on PipeWire with pipewire-pulse
# the menu music reaches the sink, heard and unclipped, and nothing is printed; with
# no sound server and no sound card the game plays on in silence and prints one
# line. Either way the exit confirmation leaves with exit code 0.
# Usage: sound_servers_e2e.sh STAGE_DIR SHOT_DIR pipewire|none
. "$(dirname "$0")/harness.sh"
e2e_begin "$1" "$2"
e2e_start_xvfb
case "$3" in
pipewire) e2e_start_pipewire ;;
none) e2e_no_sound ;;
*) e2e_fail "unknown sound setup $3" ;;
esac

e2e_start
e2e_key Return
e2e_expect_menu "sound-$3-menu"
if [ "$3" = pipewire ]; then
    e2e_record music-pipewire 2
    e2e_expect_music "the menu music on PipeWire"
fi
e2e_key Escape
e2e_key j
e2e_expect_exit 0

expected=
[ "$3" = none ] && expected="halvora: no sound: no sound server or sound card answered"
if [ "$(cat "$E2E_WORK/game.log")" != "$expected" ]; then
    echo "the game printed:" >&2
    cat "$E2E_WORK/game.log" >&2
    e2e_fail "expected ${expected:-nothing}"
fi
