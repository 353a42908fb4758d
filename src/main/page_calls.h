/*******************************************************************************************
 *
 *   Halvora - the raylib calls that act differently in the page
 *
 *   The browser build links this same code but takes over the raylib calls below
 *   when it links the page (-Wl,--wrap: a call to EndDrawing reaches
 *   __wrap_EndDrawing, which reaches raylib's own through __real_EndDrawing). The
 *   desktop build and the tests call raylib's own. web/CMakeLists.txt makes the
 *   link options from this list, and web/frame_yield.c, web/display.c, web/taps.c,
 *   web/turned.c and web/late_files.c define the calls.
 *
 ********************************************************************************************/

#pragma once

#include <raylib.h>

// EndDrawing, then the browser's turn to draw the canvas and deliver input, where the
// desktop polls its events, until the display's next refresh
void __wrap_EndDrawing(void);
// No frame cap of raylib's own: the display's refresh paces the frames
void __wrap_SetTargetFPS(int fps);
// raylib's clock without the time a game was held while the phone was upright
double __wrap_GetTime(void);
// A finger's tap on the picture as a click, on the target it lands on or the nearest
// one within a fingertip's reach; a gesture of more fingers is none
bool __wrap_IsMouseButtonPressed(int button);
bool __wrap_CheckCollisionPointRec(Vector2 point, Rectangle rec);
// A game pauses when the phone is turned upright (its pause button answers pressed
// once), and its frames wait while it is upright and paused
bool __wrap_IsGamepadButtonPressed(int gamepad, int button);
void __wrap_PauseMusicStream(Music music);
// A file the page fetches after its start (the music) is waited for when the game
// first reads it
unsigned char *__wrap_LoadFileData(const char *fileName, int *dataSize);
// True when Escape is pressed: a page has no close control and raylib's web answer is
// always false, so Escape, raylib's exit key, still asks to close as on the desktop
bool __wrap_WindowShouldClose(void);
// Resizes the canvas alone (on a touch screen not even that) instead of asking the
// browser for fullscreen whenever a size equals the screen's
void __wrap_SetWindowSize(int width, int height);
// Asks the browser once to enter or leave fullscreen
void __wrap_ToggleFullscreen(void);
// The mode the page is really in, also after the browser refused fullscreen or left
// it by itself
bool __wrap_IsWindowFullscreen(void);
// One monitor, the screen the page is on, whose size raylib's web GetMonitorWidth and
// GetMonitorHeight give; raylib's own answer is the same, with a warning at every call
int __wrap_GetMonitorCount(void);
