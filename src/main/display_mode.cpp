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
        // The window takes the monitor's size before it goes fullscreen
        const int monitor = GetCurrentMonitor();
        SetWindowSize(GetMonitorWidth(monitor), GetMonitorHeight(monitor));
        ToggleFullscreen();
    }
}
