/*******************************************************************************************
 *
 *   Halvora - information screens: levels, how to play, credits
 *
 *   The main menu calls each screen from its input step, inside its own open frame.
 *   A screen left through its Back button returns with its last frame still open, and
 *   the menu's EndDrawing presents it; a close request (Escape or the window's close
 *   control) returns with no frame open and is gone again once the menu's frame ends.
 *
 ********************************************************************************************/

#pragma once

#include <raylib.h>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// The Back button of all three screens, for drawing and for the click test
inline constexpr Rectangle BACK_BUTTON_RECT = {75.0f, 45.0f, 200.0f, 70.0f};

//----------------------------------------------------------------------------------
// Module Functions Declaration
//----------------------------------------------------------------------------------
void RunLevelsScreen();
void RunHelpScreen();
void RunCreditsScreen();
