# The end-to-end harness under Wayland, sourced after harness.sh by the Wayland
# scenarios: the real game in a headless sway (wlroots' headless backend, pixman
# renderer) on one output of a given size and scale, natively or through
# XWayland, driven with a virtual keyboard of the standard keymap
# (tests/wayland/virtual_keys) and sway's own seat pointer, watched with grim.
# sway refuses root: as root, it runs as nobody.
#
# Usage in a scenario: e2e_wayland_setup STAGE_DIR SHOT_DIR KEYS WxH SCALE native|xwayland

# Evdev key codes of the keys the scenarios press, by their X names
declare -A E2E_KEYCODES=([Escape]=1 [Return]=28 [space]=57 [Up]=103 [Down]=108 [e]=18 [j]=36 [a]=30 [d]=32 [w]=17
    [s]=31 [p]=25)

e2e_cleanup()
{
    e2e_mark_shots $?
    [ -n "${E2E_KEYS_PID:-}" ] && kill "$E2E_KEYS_PID" 2>/dev/null || true
    [ -n "${E2E_GAME:-}" ] && kill -9 "$E2E_GAME" 2>/dev/null || true
    [ -n "${E2E_PULSE:-}" ] && kill "$E2E_PULSE" 2>/dev/null || true
    [ -n "${E2E_SWAY:-}" ] && kill "$E2E_SWAY" 2>/dev/null || true
    [ -n "${E2E_WORK:-}" ] && rm -rf "$E2E_WORK"
}

e2e_fail()
{
    echo "FAIL: $*" >&2
    if [ -n "${E2E_WORK:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then
        grim "$E2E_SHOTS/failure-$E2E_SCENARIO.png" 2>/dev/null || true
        echo "sway's log, the last lines:" >&2
        tail -5 "$E2E_WORK/sway.log" >&2 2>/dev/null || true
    fi
    exit 1
}

e2e_wayland_setup()
{
    E2E_KEYS=$3
    E2E_OUTPUT=$4
    E2E_SCALE=$5
    E2E_MODE=$6
    # The Xvfb harness's start, less its display
    e2e_begin "$1" "$2"
    e2e_start_pulse
    local sway_user=() run="$E2E_WORK/sway-run"
    mkdir -p "$run"
    chmod 755 "$E2E_WORK"
    if [ "$(id -u)" = 0 ]; then
        sway_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown nobody:nogroup "$run"
    fi
    chmod 700 "$run"
    # sway writes its environment (the sockets, XWayland's display) once it runs;
    # moved into place whole, so a file that exists is complete
    cat >"$E2E_WORK/sway.config" <<CONFIG
output HEADLESS-1 resolution $E2E_OUTPUT scale $E2E_SCALE
xwayland $([ "$E2E_MODE" = xwayland ] && echo enable || echo disable)
exec env >$run/env.new && mv $run/env.new $run/env
CONFIG
    chmod 644 "$E2E_WORK/sway.config"
    env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 "${sway_user[@]}" sway -c "$E2E_WORK/sway.config" \
        >"$E2E_WORK/sway.log" 2>&1 &
    E2E_SWAY=$!
    local i
    for i in $(seq 400); do
        [ -f "$run/env" ] && break
        kill -0 "$E2E_SWAY" 2>/dev/null || e2e_fail "sway ended: $(tail -3 "$E2E_WORK/sway.log")"
        sleep 0.05
    done
    [ -f "$run/env" ] || e2e_fail "sway did not start within 20 s"
    # The clients run as this user, beside sway's runtime directory: the Wayland
    # socket by its whole path, the IPC socket named
    export WAYLAND_DISPLAY="$run/$(sed -n 's/^WAYLAND_DISPLAY=//p' "$run/env")"
    export SWAYSOCK
    SWAYSOCK=$(sed -n 's/^SWAYSOCK=//p' "$run/env")
    unset DISPLAY
    # XWayland's display, the number wlroots found free (another test's Xvfb may hold
    # :0). Xwayland lets in only sway's user: as root, that user lets root in too.
    E2E_XWAYLAND_DISPLAY=$(sed -n 's/^DISPLAY=//p' "$run/env")
    if [ "$E2E_MODE" = xwayland ]; then
        [ -n "$E2E_XWAYLAND_DISPLAY" ] || e2e_fail "sway gave XWayland no display"
        if [ ${#sway_user[@]} -gt 0 ]; then
            env -i DISPLAY="$E2E_XWAYLAND_DISPLAY" "${sway_user[@]}" xhost +si:localuser:"$(id -un)" >/dev/null ||
                e2e_fail "cannot let $(id -un) into XWayland's display $E2E_XWAYLAND_DISPLAY"
        fi
    fi

    # The keyboard: a coprocess that answers each key once sway has it
    coproc E2E_KEYBOARD { exec "$E2E_KEYS"; }
    E2E_KEYS_PID=$E2E_KEYBOARD_PID
    local answer=
    read -r -t 20 answer <&"${E2E_KEYBOARD[0]}" || true
    [ "$answer" = ready ] || e2e_fail "no virtual keyboard"
}

# The game's view in sway's tree, as jq reads it
e2e_view()
{
    swaymsg -t get_tree | jq -c "first(.. | objects | select(.pid? == $E2E_GAME)) | $1"
}

# Where the game's pixels are, in the layout's logical pixels: "X,Y WxH"
e2e_geometry()
{
    e2e_view '"\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y) \(.window_rect.width)x\(.window_rect.height)"' |
        tr -d '"'
}

e2e_window_size()
{
    e2e_geometry | cut -d' ' -f2
}

e2e_start()
{
    local preload i
    preload=$(e2e_preload)
    E2E_FRAME_COUNT="$E2E_WORK/frames"
    rm -f "$E2E_FRAME_COUNT"
    if [ "$E2E_MODE" = xwayland ]; then
        (cd "$E2E_STAGE" && unset WAYLAND_DISPLAY && DISPLAY=$E2E_XWAYLAND_DISPLAY LD_PRELOAD="$preload" \
            E2E_FRAME_COUNT_FILE="$E2E_FRAME_COUNT" exec ./halvora) >"$E2E_WORK/game.log" 2>&1 &
    else
        (cd "$E2E_STAGE" && LD_PRELOAD="$preload" E2E_FRAME_COUNT_FILE="$E2E_FRAME_COUNT" exec ./halvora) \
            >"$E2E_WORK/game.log" 2>&1 &
    fi
    E2E_GAME=$!
    for i in $(seq 400); do
        [ -n "$(e2e_view .id 2>/dev/null)" ] && break
        e2e_expect_running
        sleep 0.05
    done
    [ -n "$(e2e_view .id 2>/dev/null)" ] || e2e_fail "no game window"
    E2E_WINDOW=$(e2e_view .id)
    e2e_await_first_screen
}

# The game's pixels in the layout, taken by the compositor: what the harness's
# waits and screenshots look at
e2e_capture()
{
    grim -s 1 -g "$(e2e_geometry)" "$1" 2>/dev/null
}

# A key through the virtual keyboard, answered once sway has taken it
e2e_key_event()
{
    local code=${E2E_KEYCODES[$2]:-} answer=
    [ -n "$code" ] || e2e_fail "no key code for $2"
    echo "$1 $code" >&"${E2E_KEYBOARD[1]}"
    read -r -t 20 answer <&"${E2E_KEYBOARD[0]}" || true
    [ "$answer" = ok ] || e2e_fail "the virtual keyboard did not take $1 $2"
}

e2e_key()
{
    e2e_key_event down "$1"
    e2e_frames_after "pressing $1"
    e2e_key_event up "$1"
    e2e_frames_after "letting $1 go"
}

# The pointer to window coordinates X Y, in the layout's logical pixels
e2e_pointer_to()
{
    local origin
    origin=$(e2e_geometry | cut -d' ' -f1)
    swaymsg -q seat - cursor set $((${origin%,*} + $1)) $((${origin#*,} + $2)) || e2e_fail "cannot move the pointer"
}

# The left button pressed and let go where the pointer is
e2e_press_here()
{
    swaymsg -q seat - cursor press button1 || e2e_fail "cannot press the button"
    e2e_frames_after "pressing the button"
    swaymsg -q seat - cursor release button1 || e2e_fail "cannot let the button go"
    e2e_frames_after "letting the button go"
}

e2e_click()
{
    e2e_pointer_to "$1" "$2"
    e2e_frames_after "moving the pointer to ($1, $2)"
    e2e_press_here
}
