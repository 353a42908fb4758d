/*******************************************************************************************
 *
 *   Halvora web build - where the browser gets its turn
 *
 *   Under ASYNCIFY the screens keep their blocking loops; the browser runs (draws the
 *   canvas, delivers key and mouse events) only while the program waits. raylib's
 *   web WindowShouldClose sleeps at the top of a loop, after the menu has already
 *   tested Space: a press delivered there would be taken in by the next EndDrawing
 *   unseen. So the wait moves to just after EndDrawing's input refresh, where the
 *   desktop polls its events: every test of the next frame sees what arrived, as on
 *   the desktop. The wait lasts until the display's next refresh
 *   (requestAnimationFrame), so each frame is drawn right before the browser shows
 *   it and a 60 Hz display gets 60 evenly spaced frames. Linked in with --wrap
 *   (src/main/page_calls.h); the game's code is the desktop's.
 *
 ********************************************************************************************/

#include "display.h"
#include "main/page_calls.h"
#include "page.h"

#include <emscripten.h>
#include <raylib.h>

// raylib's own
void __real_EndDrawing(void);
void __real_SetTargetFPS(int fps);
double __real_GetTime(void);

// frames.js: returns at the display's next refresh; with hold set, not before the
// page is turned back to play, and then counts the time held (Module.nextFrame)
void HalvoraNextFrame(bool hold);
EM_JS(double, HalvoraHeldSeconds, (void), { return Module.heldMs / 1000; });

// The time the game was held while the phone was upright, which its clocks skip
static double heldSeconds = 0.0;

void __wrap_EndDrawing(void)
{
    __real_EndDrawing();
    HalvoraNextFrame(HoldGame());
    heldSeconds = HalvoraHeldSeconds();
    FollowPageFullscreen();
    TapsFrameEnded();
    TurnFrameEnded();
}

// The display paces the frames; raylib's own wait on top of it would make a frame
// miss a refresh now and then
void __wrap_SetTargetFPS(int fps)
{
    (void)fps;
    __real_SetTargetFPS(0);
}

double __wrap_GetTime(void)
{
    return __real_GetTime() - heldSeconds;
}

// A page has no close control, and raylib's web answer is always false. Escape,
// raylib's exit key, still asks to close, as on the desktop, so the game, the
// information screens and the exit confirmation answer it the same way.
bool __wrap_WindowShouldClose(void)
{
    return IsKeyPressed(KEY_ESCAPE);
}
