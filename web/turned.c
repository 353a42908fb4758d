/*******************************************************************************************
 *
 *   Halvora web build - a phone turned upright in the middle of a game
 *
 *   Upright, the page has no room for the touch controls and asks to be turned. A
 *   game in progress then pauses with the game's own pause, as if the player had
 *   pressed it, and its frames (and the clocks the game reads) wait until the phone
 *   is turned back; it stays paused until the player resumes it.
 *
 *   The game asks for its pause button in each of its frames alone, and only a
 *   paused game holds its music in each frame; so a frame that asks is a game's,
 *   and it is paused when it then holds the music. The pause is answered pressed
 *   only to pause, never to resume.
 *
 ********************************************************************************************/

#include "main/page_calls.h"
#include "page.h"

#include <emscripten.h>
#include <raylib.h>

bool __real_IsGamepadButtonPressed(int gamepad, int button);
void __real_PauseMusicStream(Music music);

EM_JS(bool, HalvoraTurnedAway, (void), { return Module.turnedAway(); });

// This frame's and the last frame's
static bool gameFrame = false;
static bool pausedFrame = false;
static bool gamePaused = false;

bool __wrap_IsGamepadButtonPressed(int gamepad, int button)
{
    const bool pressed = __real_IsGamepadButtonPressed(gamepad, button);
    if (button != GAMEPAD_BUTTON_MIDDLE_RIGHT) return pressed;
    gameFrame = true;
    if (HalvoraTurnedAway()) return !gamePaused;
    return pressed;
}

void __wrap_PauseMusicStream(Music music)
{
    if (gameFrame) pausedFrame = true;
    __real_PauseMusicStream(music);
}

bool HoldGame(void)
{
    return gameFrame && pausedFrame && HalvoraTurnedAway();
}

void TurnFrameEnded(void)
{
    gamePaused = gameFrame && pausedFrame;
    gameFrame = false;
    pausedFrame = false;
}
