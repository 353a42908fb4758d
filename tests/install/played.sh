# Sourced after tests/e2e/harness.sh and e2e_setup: plays an installed Halvora
# the way a player starts it and holds it against the game in the build tree.

# Differing pixels between two screenshots in $E2E_SHOTS.
install_pixels_differing()
{
    compare -metric AE -fuzz 1% "$E2E_SHOTS/$1.png" "$E2E_SHOTS/$2.png" null: 2>&1 || true
}

# Plays to the menu and leaves with Escape then J: NAME-language.png and
# NAME-menu.png. The game must already be started.
install_play()
{
    e2e_shot "$1-language"
    e2e_key Return
    e2e_expect_menu "$1-menu"
    e2e_key Escape
    e2e_key j
    e2e_expect_exit 0
}

# install_play_like_stage NAME COMMAND [ARGUMENT...]: runs COMMAND from an
# unrelated empty directory and expects the language screen and the menu that
# the build tree's game draws, pixel for pixel, so every font and picture was
# found; and a window class that the desktop entry names.
install_play_like_stage()
{
    local name=$1 elsewhere differing class
    shift
    e2e_start
    install_play stage
    # Drawn from the assets: the background picture, not the white of a missing one
    [ "$(e2e_pixel stage-menu 100 100)" != 255,255,255 ] || e2e_fail "the build tree's menu has no background"

    elsewhere=$E2E_WORK/elsewhere
    mkdir "$elsewhere"
    e2e_start_command "$elsewhere" "$@"
    class=$(xprop -id "$E2E_WINDOW" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"$/\2/p')
    [ "$class" = "$INSTALL_WM_CLASS" ] ||
        e2e_fail "window class '$class', the desktop entry names '$INSTALL_WM_CLASS'"
    install_play "$name"
    [ -z "$(ls -A "$elsewhere")" ] || e2e_fail "the game wrote into its caller's directory: $(ls -A "$elsewhere")"
    rmdir "$elsewhere"
    for screen in language menu; do
        differing=$(install_pixels_differing "stage-$screen" "$name-$screen")
        echo "$name $screen: $differing pixels differ from the build tree's"
        [ "$differing" = 0 ] || e2e_fail "$name-$screen.png differs from stage-$screen.png in $differing pixels"
    done
}

# The StartupWMClass of an installed desktop entry.
install_wm_class()
{
    sed -n 's/^StartupWMClass=//p' "$1"
}
