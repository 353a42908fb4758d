# The tests' one start of a private X display, sourced by the end-to-end harness
# and by with_display.sh. Plain POSIX sh, so sh and bash scripts both take it.
#
# kit_start_xvfb WxH WORK_DIR: Xvfb with one screen of that size, its display file
# and log in WORK_DIR. Exports DISPLAY and sets KIT_XVFB to its pid once the display
# answers; else returns 1 with the cause in KIT_ERROR. kit_stop_xvfb ends it.

KIT_XVFB=
KIT_ERROR=

kit_start_xvfb()
{
    # Xvfb picks a free display number itself and reports it, so parallel runs
    # (even from other root directories sharing the abstract socket space) never collide
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$2/display" >"$2/xvfb.log" 2>&1 &
    KIT_XVFB=$!
    KIT_ERROR=
    _kit_end=$(($(date +%s) + 30))
    _kit_number=
    # Xvfb writes the number and a newline once it listens. Until then the file may
    # not exist or be empty, and read fails until it has a whole line.
    until read -r _kit_number 2>/dev/null <"$2/display"; do
        kit_xvfb_alive "$2" || return 1
        sleep 0.05
    done
    case $_kit_number in
    '' | *[!0-9]*)
        KIT_ERROR="Xvfb gave \"$_kit_number\" for its display"
        return 1
        ;;
    esac
    DISPLAY=":$_kit_number"
    export DISPLAY
    until xdpyinfo >/dev/null 2>&1; do
        kit_xvfb_alive "$2" || return 1
        sleep 0.05
    done
}

# True while the Xvfb being started runs and has time left; else the cause in
# KIT_ERROR: kit_xvfb_alive WORK_DIR
kit_xvfb_alive()
{
    if ! kill -0 "$KIT_XVFB" 2>/dev/null; then
        KIT_ERROR="Xvfb ended: $(cat "$1/xvfb.log" 2>/dev/null)"
        return 1
    fi
    if [ "$(date +%s)" -ge "$_kit_end" ]; then
        KIT_ERROR="Xvfb did not answer on ${DISPLAY:-a display} within 30 s: $(cat "$1/xvfb.log" 2>/dev/null)"
        return 1
    fi
}

kit_stop_xvfb()
{
    [ -z "$KIT_XVFB" ] || kill "$KIT_XVFB" 2>/dev/null || true
    KIT_XVFB=
}
