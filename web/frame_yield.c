/*******************************************************************************************
 *
 *   Halvora web build - where the browser gets its turn
 *
 *   Under ASYNCIFY the screens keep their blocking loops; the browser runs (draws the
 *   canvas, delivers key and mouse events) only while the program sleeps. raylib's
 *   web WindowShouldClose sleeps at the top of a loop, after the menu has already
 *   tested Space: a press delivered there would be taken in by the next EndDrawing
 *   unseen. So the sleep moves to just after EndDrawing's input refresh, where the
 *   desktop polls its events: every test of the next frame sees what arrived, as on
 *   the desktop. Linked in with --wrap (src/main/page_calls.h); the game's code is
 *   the desktop's.
 *
 ********************************************************************************************/

#include "display.h"
#include "main/page_calls.h"

#include <emscripten.h>
#include <raylib.h>

// raylib's own web pause; the frame pacing in EndDrawing counts it in the next frame
#define BROWSER_TURN_MS 12

// raylib's own
void __real_EndDrawing(void);

void __wrap_EndDrawing(void)
{
    __real_EndDrawing();
    emscripten_sleep(BROWSER_TURN_MS);
    FollowPageFullscreen();
}

// A page has no close control, and raylib's web answer is always false. Escape,
// raylib's exit key, still asks to close, as on the desktop, so the game, the
// information screens and the exit confirmation answer it the same way.
bool __wrap_WindowShouldClose(void)
{
    return IsKeyPressed(KEY_ESCAPE);
}
