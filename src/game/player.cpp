/*******************************************************************************************
 *
 *   Halvora - the player's movement and physics
 *
 *   The only floor is the ground line, GROUND_MARGIN above the bottom edge; everything
 *   else is drawn only. Keyboard and gamepad controls work side by side and add up.
 *   The keyboard reads the pause as it was before the frame's toggle, the gamepad as
 *   it is after it.
 *
 ********************************************************************************************/

#include "game/game.h"

#include <raylib.h>

#include <algorithm>

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
static void Jump(GameState &state)
{
    state.playerInAir = true;
    state.playerVelocityY = JUMP_VELOCITY;
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
float TimeStep()
{
    return std::min(GetFrameTime(), MAX_TIME_STEP);
}

Rectangle PlayerBox(const GameState &state, const GameAssets &assets)
{
    return Rectangle{state.playerPosition.x, state.playerPosition.y, static_cast<float>(assets.playerTexture.width),
                     static_cast<float>(assets.playerTexture.height)};
}

void ApplyGroundRule(GameState &state)
{
    const float groundLine = static_cast<float>(GetScreenHeight() - GROUND_MARGIN);

    // Equality counts, so a player standing on the line is caught in every frame
    if (state.playerPosition.y >= groundLine) {
        state.playerPosition.y = groundLine;
        state.playerInAir = false;
        state.playerVelocityY = 0.0f;
    }
}

void ApplyKeyboardControls(GameState &state, const GameAssets &assets)
{
    const float step = PLAYER_SPEED * TimeStep();

    if (IsKeyDown(KEY_W) && !state.playerInAir && !state.paused) Jump(state);

    // A fresh press of W sounds even in the air or paused
    if (IsKeyPressed(KEY_W)) PlaySound(assets.jumpSound);

    if (state.paused) return;

    if (IsKeyDown(KEY_S)) state.playerPosition.y += step;
    if (IsKeyDown(KEY_A)) state.playerPosition.x -= step;
    if (IsKeyDown(KEY_D)) state.playerPosition.x += step;
}

void ApplyGamepadControls(GameState &state, const GameAssets &assets)
{
    const float step = PLAYER_SPEED * TimeStep();

    // The button sounds as its jump starts, not in every frame it is held; a W pressed
    // in the same frame has sounded already
    if (IsGamepadButtonDown(GAME_GAMEPAD, GAMEPAD_BUTTON_RIGHT_FACE_DOWN) && !state.playerInAir) {
        Jump(state);
        if (!IsKeyPressed(KEY_W)) PlaySound(assets.jumpSound);
    }
    if (IsGamepadButtonDown(GAME_GAMEPAD, GAMEPAD_BUTTON_LEFT_FACE_LEFT)) state.playerPosition.x -= step;
    if (IsGamepadButtonDown(GAME_GAMEPAD, GAMEPAD_BUTTON_LEFT_FACE_RIGHT)) state.playerPosition.x += step;
}

void ApplyGravity(GameState &state)
{
    const float dt = TimeStep();

    // The position moves with the speed just updated
    state.playerVelocityY += GRAVITY * dt;
    state.playerPosition.y += state.playerVelocityY * dt;
}
