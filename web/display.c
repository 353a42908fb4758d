/*******************************************************************************************
 *
 *   Halvora web build - fullscreen in a page
 *
 *   The game enters fullscreen by giving the window the monitor's size and then
 *   toggling, and leaves it by toggling and giving the window 1280 x 720 back. In a
 *   page, raylib's web calls for this each ask the browser for fullscreen on their
 *   own (GLFW's port up to emscripten 3.1.48 whenever a size equals the screen's,
 *   raylib's toggle 100 ms later, when the browser no longer counts the key press
 *   as the reason), and neither hears of a refusal or of the browser leaving on
 *   its own Escape.
 *
 *   Here the three calls are taken over through --wrap (src/main/page_calls.h): a
 *   size only resizes the canvas (on a touch screen not even that: the picture
 *   keeps its window's size and only gains the browser's bars), the toggle asks the
 *   browser once (display.js), and the game is told the mode the page is really
 *   in. When the browser refuses or leaves fullscreen by itself, the canvas goes
 *   back to the size it had before fullscreen, checked after each frame's
 *   EndDrawing (frame_yield.c), where the desktop hears of its window.
 *
 ********************************************************************************************/

#include "display.h"
#include "main/page_calls.h"

#include <raylib.h>

// display.js
void HalvoraSetCanvasSize(int width, int height);
bool HalvoraCanvasSizeFixed(void);
void HalvoraRequestFullscreen(void);
void HalvoraExitFullscreen(void);
bool HalvoraFullscreenLost(void);

static bool fullscreen = false;
// The page's own canvas size, taken before the first change
static int windowedWidth = 0;
static int windowedHeight = 0;

void __wrap_SetWindowSize(int width, int height)
{
    if (windowedWidth == 0) {
        windowedWidth = GetScreenWidth();
        windowedHeight = GetScreenHeight();
    }
    // On a touch screen the picture keeps its window's size in fullscreen too
    if (HalvoraCanvasSizeFixed()) {
        width = windowedWidth;
        height = windowedHeight;
    }
    HalvoraSetCanvasSize(width, height);
}

void __wrap_ToggleFullscreen(void)
{
    if (fullscreen) {
        HalvoraExitFullscreen();
    } else {
        HalvoraRequestFullscreen();
    }
    fullscreen = !fullscreen;
}

bool __wrap_IsWindowFullscreen(void)
{
    return fullscreen;
}

int __wrap_GetMonitorCount(void)
{
    return 1;
}

void FollowPageFullscreen(void)
{
    if (fullscreen && HalvoraFullscreenLost()) {
        fullscreen = false;
        if (windowedWidth > 0) HalvoraSetCanvasSize(windowedWidth, windowedHeight);
    }
}
