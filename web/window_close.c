/*******************************************************************************************
 *
 *   Halvora web build - the close request in the browser
 *
 *   raylib's web WindowShouldClose hands the browser its turn (the only place the
 *   screens' loops do) and always answers false, since a page has no close control.
 *   Escape, raylib's exit key, still asks to close, as on the desktop, so the
 *   game, the information screens and the exit confirmation answer it the same
 *   way. Linked in with --wrap, so the game's code keeps calling WindowShouldClose.
 *
 ********************************************************************************************/

#include <raylib.h>

bool __real_WindowShouldClose(void);
bool __wrap_WindowShouldClose(void);

bool __wrap_WindowShouldClose(void)
{
    // Key events arrive while the browser has its turn: read them afterwards
    __real_WindowShouldClose();
    return IsKeyPressed(KEY_ESCAPE);
}
