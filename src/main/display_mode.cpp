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
#if defined(__EMSCRIPTEN__)
        // A browser shows the canvas fullscreen at the canvas's own size: it takes
        // the screen's size first
        const int monitor = GetCurrentMonitor();
        SetWindowSize(GetMonitorWidth(monitor), GetMonitorHeight(monitor));
#endif
        // On the desktop fullscreen takes the monitor's size by itself; a window
        // resized to it first is the size a Wayland compositor gives back on leaving
        ToggleFullscreen();
    }
}
