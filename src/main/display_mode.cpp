/*******************************************************************************************
 *
 *   Halvora - display mode switch
 *
 ********************************************************************************************/

#include "main/menu.h"

#include <raylib.h>

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
void SwitchDisplayMode(int width, int height)
{
    if (IsWindowFullscreen()) {
        // Leave fullscreen first, then give the window its size back
        ToggleFullscreen();
        SetWindowSize(width, height);
    } else {
        // Fullscreen takes the monitor's size by itself; a window resized to it
        // first is the size a Wayland compositor gives back on leaving
        ToggleFullscreen();
    }
}
