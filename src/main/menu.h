/*******************************************************************************************
 *
 *   Halvora - program frame: start-up, main menu, exit confirmation, display mode
 *
 *   In the browser build a few of the raylib calls made here and in every screen's
 *   loop act differently: main/page_calls.h says which and why.
 *
 ********************************************************************************************/

#pragma once

// The whole program: window, language choice, main menu, shut-down. Returns 0, or 1
// with a line on stderr when no window can be opened.
int HalvoraMain();

// Asks whether to leave the program; true means leave.
bool ConfirmExit();

// Toggles between fullscreen at the monitor's size and a window of the given size.
void SwitchDisplayMode(int width, int height);
