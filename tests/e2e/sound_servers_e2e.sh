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
    e2e_record_start "music-pipewire"
    e2e_recorded 2
    e2e_record_stop
    level=$(e2e_rms 0.5 1.5)
    peak=$(e2e_peak 0 2)
    echo "menu music on PipeWire: RMS $level dBFS, peak $peak dBFS"
    e2e_louder "$level" -45 || e2e_fail "the menu music is not heard (RMS $level dBFS)"
    e2e_louder "$peak" -1 && e2e_fail "the menu music clips (peak $peak dBFS)"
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
