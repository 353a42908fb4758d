# End-to-end harness, sourced by the scenario scripts: the real game under Xvfb,
# driven with xdotool, watched through screenshots, its exit code and a
# PulseAudio null sink.
#
# Usage in a scenario: e2e_setup STAGE_DIR SHOT_DIR; e2e_start; ...; e2e_finish

set -eu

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

e2e_cleanup()
{
    [ -n "${E2E_RECORDER:-}" ] && kill "$E2E_RECORDER" 2>/dev/null || true
    [ -n "${E2E_GAME:-}" ] && kill -9 "$E2E_GAME" 2>/dev/null || true
    [ -n "${E2E_PULSE:-}" ] && kill "$E2E_PULSE" 2>/dev/null || true
    [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2>/dev/null || true
    [ -n "${E2E_WORK:-}" ] && rm -rf "$E2E_WORK"
}

# Starts a private X display and a private PulseAudio server with a null sink.
e2e_setup()
{
    E2E_STAGE=$1
    E2E_SHOTS=$2
    mkdir -p "$E2E_SHOTS"
    E2E_WORK=$(mktemp -d /tmp/halvora-e2e.XXXXXX)
    trap e2e_cleanup EXIT INT TERM

    # Xvfb picks a free display number itself and reports it, so parallel runs
    # (even from other root directories sharing the abstract socket space) never collide
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}x24" -nolisten tcp \
        3>"$E2E_WORK/display" >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB=$!
    local display= i
    for i in $(seq 100); do
        # The file exists only once the background shell has opened it
        display=$(cat "$E2E_WORK/display" 2>/dev/null) || true
        [ -n "$display" ] && break
        sleep 0.05
    done
    [ -n "$display" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
    export DISPLAY=":$display"
    for i in $(seq 100); do
        xdotool getmouselocation >/dev/null 2>&1 && break
        sleep 0.05
    done

    export XDG_RUNTIME_DIR="$E2E_WORK/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    export PULSE_SERVER="unix:$E2E_WORK/pulse.socket"
    HOME="$E2E_WORK" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        --use-pid-file=no --log-target=file:"$E2E_WORK/pulse.log" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$E2E_WORK/pulse.socket" \
        -L "module-null-sink sink_name=halvora rate=44100" \
        -L "module-always-sink" >/dev/null 2>&1 &
    E2E_PULSE=$!
    for i in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.05
    done
    pactl set-default-sink halvora >/dev/null 2>&1 || e2e_fail "no PulseAudio null sink"
}

# Starts the game in its run-time tree and waits for its window.
e2e_start()
{
    (cd "$E2E_STAGE" && exec ./halvora) >"$E2E_WORK/game.log" 2>&1 &
    E2E_GAME=$!
    E2E_WINDOW=$(timeout 20 xdotool search --sync --name '^Halvora$' | head -n 1) || e2e_fail "no game window"
    # Let the first frames present
    sleep 1
}

# Starts another command in another directory (an installed launcher, say) and
# waits for its window: e2e_start_command DIR COMMAND [ARGUMENT...].
e2e_start_command()
{
    local dir=$1
    shift
    (cd "$dir" && exec "$@") >"$E2E_WORK/game.log" 2>&1 &
    E2E_GAME=$!
    E2E_WINDOW=$(timeout 20 xdotool search --sync --name '^Halvora$' | head -n 1) || e2e_fail "no game window"
    sleep 1
}

# Holds a key long enough for the game to see it in a frame, then lets it go.
e2e_key()
{
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.25
}

e2e_key_hold()
{
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
    sleep 0.25
}

# A left click at window coordinates.
e2e_click()
{
    xdotool mousemove --window "$E2E_WINDOW" "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 0.4
}

# Screenshot of the game's window (the whole screen in fullscreen) to $E2E_SHOTS/NAME.png.
e2e_shot()
{
    import -display "$DISPLAY" -window "$E2E_WINDOW" "$E2E_SHOTS/$1.png" 2>/dev/null || e2e_fail "screenshot $1"
}

# "r,g,b" of a pixel in a screenshot.
e2e_pixel()
{
    convert "$E2E_SHOTS/$1.png" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

e2e_expect_pixel()
{
    local got
    got=$(e2e_pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || e2e_fail "$1.png at ($2, $3) is $got, expected $4"
}

# The window's size as "WxH".
e2e_window_size()
{
    xdotool getwindowgeometry "$E2E_WINDOW" | sed -n 's/.*Geometry: //p'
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
    sleep 0.3
}

e2e_record_stop()
{
    kill "$E2E_RECORDER" 2>/dev/null || true
    wait "$E2E_RECORDER" 2>/dev/null || true
    E2E_RECORDER=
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
