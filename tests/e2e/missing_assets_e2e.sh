#!/bin/bash
# The game without any of its files: raylib's empty textures, its built-in font and
# silence stand in, and every screen still runs and leaves as usual.
# Usage: missing_assets_e2e.sh STAGE_DIR SHOT_DIR
. "$(dirname "$0")/harness.sh"
empty=$(mktemp -d /tmp/halvora-empty.XXXXXX)
cp "$1/halvora" "$empty/"
e2e_setup "$empty" "$2"
trap 'e2e_cleanup; rm -rf "$empty"' EXIT

e2e_start
e2e_shot missing-language
e2e_expect_pixel missing-language 545 310 200,200,200
e2e_key Return
e2e_expect_menu missing-menu

# A game: no sprites, but the ground is drawn; Escape leads back to the menu
e2e_click 650 200
sleep 0.5
e2e_shot missing-game
e2e_expect_pixel missing-game 100 690 0,158,47
e2e_key Escape
e2e_expect_menu missing-menu-again

# The credits, in the built-in font, and back
e2e_click 1040 650
e2e_shot missing-credits
e2e_expect_pixel missing-credits 80 110 255,161,0
e2e_click 100 60
e2e_expect_running

e2e_key Escape
e2e_key j
e2e_expect_exit 0
