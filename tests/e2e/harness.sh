# End-to-end harness, sourced by the scenario scripts: the real game under Xvfb,
# driven with xdotool, watched through screenshots, its exit code and a
# PulseAudio null sink.
#
# Usage in a scenario: e2e_setup STAGE_DIR SHOT_DIR; e2e_start; ...; e2e_finish

set -eu
# shellcheck source=tests/kit/display.sh
. "$(dirname "${BASH_SOURCE[0]}")/../kit/display.sh"
# The scenario's arguments after the two directories, which name it
E2E_ARGUMENTS=("${@:3}")

E2E_SCREEN_WIDTH=1920
E2E_SCREEN_HEIGHT=1080

e2e_fail()
{
    echo "FAIL: $*" >&2
    if [ -n "${E2E_WORK:-}" ] && [ -d "$E2E_WORK" ]; then
        import -display "$DISPLAY" -window root "$E2E_WORK/failure.png" 2>/dev/null &&
            cp "$E2E_WORK/failure.png" "$E2E_SHOTS/failure-$(basename "$0" .sh).png" 2>/dev/null || true
    fi
    exit 1
}

# A scenario's pictures carry a mark, NAME.png.failed, from its start until it
# passes, so nothing compares a picture from a scenario that failed (tests/docs);
# the pictures its last run took are marked before it takes them again.
e2e_mark_shots()
{
    local status=$1 name
    [ -n "${E2E_SCENARIO:-}" ] || return 0
    if [ "$status" = 0 ]; then
        sort -u "$E2E_SHOTS/.taken-$E2E_SCENARIO.new" 2>/dev/null >"$E2E_SHOTS/.taken-$E2E_SCENARIO" || true
        while read -r name; do rm -f "$E2E_SHOTS/$name.png.failed"; done <"$E2E_SHOTS/.taken-$E2E_SCENARIO"
    else
        cat "$E2E_SHOTS/.taken-$E2E_SCENARIO.new" 2>/dev/null >>"$E2E_SHOTS/.taken-$E2E_SCENARIO" || true
        while read -r name; do
            echo "$E2E_SCENARIO failed" >"$E2E_SHOTS/$name.png.failed"
        done <"$E2E_SHOTS/.taken-$E2E_SCENARIO"
    fi
    rm -f "$E2E_SHOTS/.taken-$E2E_SCENARIO.new"
}

e2e_cleanup()
{
    e2e_mark_shots $?
    [ -n "${E2E_RECORDER:-}" ] && kill "$E2E_RECORDER" 2>/dev/null || true
    [ -n "${E2E_GAME:-}" ] && kill -9 "$E2E_GAME" 2>/dev/null || true
    [ -n "${E2E_PULSE:-}" ] && kill "$E2E_PULSE" 2>/dev/null || true
    local server
    for server in ${E2E_SOUND_SERVERS:-}; do kill "$server" 2>/dev/null || true; done
    kit_stop_xvfb
    [ -n "${E2E_WORK:-}" ] && rm -rf "$E2E_WORK"
}

# The scenario's work directory and its pictures' marks: e2e_begin STAGE_DIR SHOT_DIR
e2e_begin()
{
    E2E_STAGE=$1
    E2E_SHOTS=$2
    mkdir -p "$E2E_SHOTS"
    E2E_WORK=$(mktemp -d /tmp/halvora-e2e.XXXXXX)
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
    # The scenario: its script and arguments after the two directories
    local name argument
    E2E_SCENARIO=$(basename "$0" .sh)
    for argument in "${E2E_ARGUMENTS[@]}"; do
        # Libraries and programs passed in say nothing of the scenario
        [ -e "$argument" ] || E2E_SCENARIO+=-$(echo "$argument" | tr -c 'A-Za-z0-9._\n-' _)
    done
    : >"$E2E_SHOTS/.taken-$E2E_SCENARIO.new"
    if [ -f "$E2E_SHOTS/.taken-$E2E_SCENARIO" ]; then
        while read -r name; do
            echo "$E2E_SCENARIO has not finished" >"$E2E_SHOTS/$name.png.failed"
        done <"$E2E_SHOTS/.taken-$E2E_SCENARIO"
    fi
}

# Starts a private X display and a private PulseAudio server with a null sink.
e2e_setup()
{
    e2e_begin "$@"
    e2e_start_xvfb
    e2e_start_pulse
}

# A private X display of the screen's size (tests/kit), DISPLAY set to it
e2e_start_xvfb()
{
    kit_start_xvfb "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}" "$E2E_WORK" || e2e_fail "$KIT_ERROR"
}

# A private PulseAudio server with a null sink, halvora, the default
e2e_start_pulse()
{
    export XDG_RUNTIME_DIR="$E2E_WORK/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    export PULSE_SERVER="unix:$E2E_WORK/pulse.socket"
    HOME="$E2E_WORK" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        --use-pid-file=no --log-target=file:"$E2E_WORK/pulse.log" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$E2E_WORK/pulse.socket" \
        -L "module-null-sink sink_name=halvora rate=44100" \
        -L "module-always-sink" >/dev/null 2>&1 &
    E2E_PULSE=$!
    e2e_wait 10 pactl info || e2e_fail "PulseAudio did not start: $(tail -5 "$E2E_WORK/pulse.log" 2>/dev/null)"
    e2e_wait 10 pactl set-default-sink halvora || e2e_fail "no PulseAudio null sink"
}

# A private PipeWire with WirePlumber, on a D-Bus of its own as WirePlumber needs one,
# and pipewire-pulse, with a null sink, halvora, the default: what a Debian desktop
# runs where PulseAudio once was
e2e_start_pipewire()
{
    export XDG_RUNTIME_DIR="$E2E_WORK/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/bus"
    E2E_SOUND_SERVERS=
    dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$E2E_WORK/dbus.log" 2>&1 &
    E2E_SOUND_SERVERS+=" $!"
    e2e_wait 10 test -S "$E2E_WORK/bus" || e2e_fail "D-Bus did not start: $(tail -3 "$E2E_WORK/dbus.log")"
    HOME="$E2E_WORK" pipewire >"$E2E_WORK/pipewire.log" 2>&1 &
    E2E_SOUND_SERVERS+=" $!"
    e2e_wait 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || e2e_fail "PipeWire did not start: $(tail -3 "$E2E_WORK/pipewire.log")"
    HOME="$E2E_WORK" wireplumber >"$E2E_WORK/wireplumber.log" 2>&1 &
    E2E_SOUND_SERVERS+=" $!"
    HOME="$E2E_WORK" pipewire-pulse >"$E2E_WORK/pipewire-pulse.log" 2>&1 &
    E2E_SOUND_SERVERS+=" $!"
    e2e_wait 10 pactl info || e2e_fail "pipewire-pulse did not start: $(tail -3 "$E2E_WORK/pipewire-pulse.log")"
    pactl load-module module-null-sink sink_name=halvora rate=44100 >/dev/null || e2e_fail "no null sink in PipeWire"
    # WirePlumber, which links the game's stream to the sink, has taken the default
    # once pipewire-pulse names it
    e2e_wait 10 pactl set-default-sink halvora || e2e_fail "cannot make the null sink the default"
    e2e_wait 10 sh -c 'pactl info | grep -qx "Default Sink: halvora"' ||
        e2e_fail "WirePlumber did not take the null sink as the default: $(tail -3 "$E2E_WORK/wireplumber.log")"
}

# No sound server and no sound card: an empty runtime directory, and an ALSA
# configuration with no device in it
e2e_no_sound()
{
    export XDG_RUNTIME_DIR="$E2E_WORK/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    unset PULSE_SERVER DBUS_SESSION_BUS_ADDRESS
    : >"$E2E_WORK/alsa.conf"
    export ALSA_CONFIG_PATH="$E2E_WORK/alsa.conf"
}

# Runs a command (quietly) until it succeeds, for up to SECONDS: e2e_wait SECONDS COMMAND...
e2e_wait()
{
    local seconds=$1 end
    shift
    end=$(($(date +%s) + seconds))
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# A picture of the game's window (the whole screen in fullscreen) into FILE, quietly;
# the Wayland harness takes it its own way.
e2e_capture()
{
    import -display "$DISPLAY" -window "$E2E_WINDOW" "$1" 2>/dev/null
}

# Waits until the game's first screen, the language choice, is presented with
# its grey highlight, so no key or click is sent before the game can see it.
e2e_await_first_screen()
{
    local i
    for i in $(seq 120); do
        e2e_expect_running
        # The preloads a scenario starts the game with are not for the capture
        if LD_PRELOAD='' e2e_capture "$E2E_WORK/first.png" &&
            [ "$(e2e_pixel_in "$E2E_WORK/first.png" 545 310 2>/dev/null)" = 200,200,200 ]; then
            return 0
        fi
        sleep 0.25
    done
    e2e_fail "the language screen did not show within 30 s"
}

# The game runs with the frame-step preload (tests/e2e/frame_step.c; the tests name it
# in E2E_FRAME_STEP), which counts the frames it presents into $E2E_FRAME_COUNT.
# Prints the LD_PRELOAD to start it with: the caller's, the preload added.
e2e_preload()
{
    [ -n "${E2E_FRAME_STEP:-}" ] || e2e_fail "E2E_FRAME_STEP names no frame-step library"
    case ":${LD_PRELOAD:-}:" in
    *":$E2E_FRAME_STEP:"*) echo "$LD_PRELOAD" ;;
    *) echo "$E2E_FRAME_STEP${LD_PRELOAD:+:$LD_PRELOAD}" ;;
    esac
}

# How many frames the game has presented: read twice, so a read that met the
# preload's write halfway is not taken.
e2e_frames()
{
    local first= second=
    while :; do
        read -r first <"$E2E_FRAME_COUNT" 2>/dev/null || first=0
        read -r second <"$E2E_FRAME_COUNT" 2>/dev/null || second=0
        [ "$first" = "$second" ] && break
    done
    echo $((10#${first:-0}))
}

# Waits until the game has presented two frames after this call: its events were
# polled at least once since, and a frame drawn from them is up. A game that has
# ended presents no more; what follows tells whether it should have. Without a
# frame for 60 s it fails, naming WHAT was waiting.
# raylib loses a press and a release that arrive within one poll, and on a busy
# machine one frame can take longer than any fixed hold.
# The game's preload counts its frames (tests/kit/swap_hook.h: the frame step here,
# the probe in the bench); it makes the count file before the game's main runs.
e2e_frames_after()
{
    local what=$1 start now last end
    [ -n "${E2E_FRAME_COUNT:-}" ] && [ -e "$E2E_FRAME_COUNT" ] ||
        e2e_fail "no frame count ($what): the game was started without the counting preload"
    start=$(e2e_frames)
    last=$start
    end=$(($(date +%s) + 60))
    while kill -0 "$E2E_GAME" 2>/dev/null; do
        now=$(e2e_frames)
        [ "$now" -ge $((start + 2)) ] && return 0
        if [ "$now" != "$last" ]; then
            last=$now
            end=$(($(date +%s) + 60))
        fi
        [ "$(date +%s)" -lt "$end" ] || e2e_fail "the game presented no frame for 60 s after $what (frame $now)"
        sleep 0.02
    done
}

# Starts the game in its run-time tree and waits for its window.
e2e_start()
{
    e2e_start_command "$E2E_STAGE" ./halvora
}

# Starts another command in another directory (an installed launcher, say) and
# waits for its window: e2e_start_command DIR COMMAND [ARGUMENT...].
e2e_start_command()
{
    local dir=$1 preload
    shift
    preload=$(e2e_preload)
    E2E_FRAME_COUNT="$E2E_WORK/frames"
    rm -f "$E2E_FRAME_COUNT"
    (cd "$dir" && LD_PRELOAD="$preload" E2E_FRAME_COUNT_FILE="$E2E_FRAME_COUNT" exec "$@") >"$E2E_WORK/game.log" 2>&1 &
    E2E_GAME=$!
    E2E_WINDOW=$(timeout 20 xdotool search --sync --name '^Halvora$' | head -n 1) || e2e_fail "no game window"
    [ -n "$E2E_WINDOW" ] || e2e_fail "no game window"
    e2e_await_first_screen
}

# A key pressed and let go, each held until the game has presented frames after it.
e2e_key()
{
    xdotool keydown "$1"
    e2e_frames_after "pressing $1"
    xdotool keyup "$1"
    e2e_frames_after "letting $1 go"
}

# A key held for at least SECONDS: e2e_key_hold KEY SECONDS.
e2e_key_hold()
{
    xdotool keydown "$1"
    e2e_frames_after "pressing $1"
    sleep "$2"
    xdotool keyup "$1"
    e2e_frames_after "letting $1 go"
}

# A left click at window coordinates, the pointer there for frames before the press.
e2e_click()
{
    xdotool mousemove --window "$E2E_WINDOW" "$1" "$2"
    e2e_frames_after "moving the pointer to ($1, $2)"
    xdotool mousedown 1
    e2e_frames_after "pressing the button at ($1, $2)"
    xdotool mouseup 1
    e2e_frames_after "letting the button go at ($1, $2)"
}

# Screenshot of the game's window (the whole screen in fullscreen) to $E2E_SHOTS/NAME.png.
e2e_shot()
{
    [ -z "${E2E_SCENARIO:-}" ] || echo "$1" >>"$E2E_SHOTS/.taken-$E2E_SCENARIO.new"
    e2e_capture "$E2E_SHOTS/$1.png" || e2e_fail "screenshot $1"
}

# "r,g,b" of a pixel in a picture: e2e_pixel_in FILE X Y
e2e_pixel_in()
{
    convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# "r,g,b" of a pixel in a screenshot: e2e_pixel NAME X Y
e2e_pixel()
{
    e2e_pixel_in "$E2E_SHOTS/$1.png" "$2" "$3"
}

# How many white pixels a part of a picture holds: e2e_white_pixels FILE WxH+X+Y
e2e_white_pixels()
{
    convert "$1" -crop "$2" +repage -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:
}

# A pixel of screenshot NAME must have a colour. A busy machine may present the
# screen after the shot was taken, so a wrong colour takes the shot again, for up to
# 10 s, before it counts: e2e_expect_pixel NAME X Y R,G,B.
e2e_expect_pixel()
{
    local got i
    got=$(e2e_pixel "$1" "$2" "$3")
    for i in $(seq 40); do
        [ "$got" = "$4" ] && return 0
        sleep 0.25
        e2e_expect_running
        e2e_shot "$1"
        got=$(e2e_pixel "$1" "$2" "$3")
    done
    e2e_fail "$1.png at ($2, $3) is $got, expected $4"
}

# The window's size as "WxH".
e2e_window_size()
{
    xdotool getwindowgeometry "$E2E_WINDOW" | sed -n 's/.*Geometry: //p'
}

# Waits up to 10 s for the window to take a size ("WxH").
e2e_expect_window_size()
{
    local i
    for i in $(seq 40); do
        [ "$(e2e_window_size)" = "$1" ] && return 0
        sleep 0.25
    done
    e2e_fail "window size $(e2e_window_size), expected $1"
}

# The main menu is showing, not the exit confirmation's black screen: the Start Game
# button's black outline around its white face, whatever the background. A busy
# machine may take a while to present it, so this waits for it up to 10 s.
e2e_expect_menu()
{
    local i
    for i in $(seq 40); do
        e2e_expect_running
        e2e_shot "$1"
        [ "$(e2e_pixel "$1" 650 145)" = 0,0,0 ] && [ "$(e2e_pixel "$1" 375 200)" = 255,255,255 ] && return 0
        sleep 0.25
    done
    e2e_expect_pixel "$1" 650 145 0,0,0
    e2e_expect_pixel "$1" 375 200 255,255,255
}

# On the language screen: Enter keeps Eesti, Down then Enter picks English.
e2e_choose_language()
{
    [ "$1" = en ] && e2e_key Down
    e2e_key Return
    sleep 0.5
}

e2e_expect_running()
{
    kill -0 "$E2E_GAME" 2>/dev/null || e2e_fail "the game has ended: $(cat "$E2E_WORK/game.log" | tail -5)"
}

# Waits for the game to end and checks its exit code.
e2e_expect_exit()
{
    local i code
    for i in $(seq 100); do
        kill -0 "$E2E_GAME" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$E2E_GAME" 2>/dev/null && e2e_fail "the game did not end"
    code=0
    wait "$E2E_GAME" || code=$?
    E2E_GAME=
    [ "$code" = "$1" ] || e2e_fail "exit code $code, expected $1"
}

# Records the null sink's output into $E2E_WORK/NAME.wav until e2e_record_stop.
e2e_record_start()
{
    E2E_RECORDING="$E2E_WORK/$1.wav"
    parec -d halvora.monitor --file-format=wav --rate=44100 --channels=2 "$E2E_RECORDING" &
    E2E_RECORDER=$!
    # Recording once samples arrive after the file's header, not after a guessed delay
    local i
    for i in $(seq 200); do
        [ "$(stat -c %s "$E2E_RECORDING" 2>/dev/null || echo 0)" -gt 4096 ] && return 0
        kill -0 "$E2E_RECORDER" 2>/dev/null || e2e_fail "parec ended at once"
        sleep 0.05
    done
    e2e_fail "no samples recorded from the null sink within 10 s"
}

# Waits until the recording holds SECONDS of sound (44.1 kHz, two 16-bit channels).
e2e_recorded()
{
    local i bytes
    bytes=$(awk -v s="$1" 'BEGIN { printf "%d", 44 + s * 44100 * 4 }')
    for i in $(seq 1200); do
        [ "$(stat -c %s "$E2E_RECORDING")" -ge "$bytes" ] && return 0
        kill -0 "$E2E_RECORDER" 2>/dev/null || e2e_fail "parec ended before $1 s were recorded"
        sleep 0.05
    done
    e2e_fail "the recording did not reach $1 s within 60 s"
}

e2e_record_stop()
{
    kill "$E2E_RECORDER" 2>/dev/null || true
    wait "$E2E_RECORDER" 2>/dev/null || true
    E2E_RECORDER=
}

# Records SECONDS of the null sink's output into $E2E_WORK/NAME.wav, however long a
# busy machine takes to deliver them: e2e_record NAME SECONDS.
e2e_record()
{
    e2e_record_start "$1"
    e2e_recorded "$2"
    e2e_record_stop
}

# The last recording holds music, heard and unclipped over its first two seconds;
# prints its levels for WHAT: e2e_expect_music WHAT.
e2e_expect_music()
{
    local level peak
    level=$(e2e_rms 0.5 1.5)
    peak=$(e2e_peak 0 2)
    echo "$1: RMS $level dBFS, peak $peak dBFS"
    e2e_louder "$level" -45 || e2e_fail "$1 is not heard (RMS $level dBFS)"
    ! e2e_louder "$peak" -1 || e2e_fail "$1 clips (peak $peak dBFS)"
}

# RMS level in dBFS of a stretch of the last recording: e2e_rms START_SECONDS LENGTH_SECONDS.
e2e_rms()
{
    sox "$E2E_RECORDING" -n trim "$1" "$2" stats 2>&1 | sed -n 's/^RMS lev dB *\([-0-9.inf]*\).*/\1/p'
}

# Peak level in dBFS of a stretch of the last recording.
e2e_peak()
{
    sox "$E2E_RECORDING" -n trim "$1" "$2" stats 2>&1 | sed -n 's/^Pk lev dB *\([-0-9.inf]*\).*/\1/p'
}

# True when a dBFS level ($1) is above a threshold ($2).
e2e_louder()
{
    awk -v level="$1" -v limit="$2" 'BEGIN { exit !(level != "-inf" && level + 0 > limit + 0) }'
}
