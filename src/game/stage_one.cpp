/*******************************************************************************************
 *
 *   Halvora - stage one
 *
 *   A ground with a gap, pillars, a swinging platform, rows of squares and rings, an
 *   enemy walking left and the finish flag. Only the enemy and the flag react to the
 *   player. The enemy and the platform go on moving in stage two, undrawn.
 *
 ********************************************************************************************/

#include "game/game.h"

#include <raylib.h>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
static constexpr int ROW_LEFT = 200;
static constexpr int ROW_LENGTH = 3;

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
static Rectangle TextureBox(Vector2 position, Texture2D texture)
{
    return Rectangle{position.x, position.y, static_cast<float>(texture.width), static_cast<float>(texture.height)};
}

// A row of three tiles spaced by the tile's own width
static void DrawRow(Texture2D texture, int y)
{
    for (int i = 0; i < ROW_LENGTH; i++) DrawTexture(texture, ROW_LEFT + i * texture.width, y, WHITE);
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
void ResolveEnemyContact(GameState &state, const GameAssets &assets)
{
    const float offScreen = -static_cast<float>(assets.enemyTexture.width);

    // Only a contact with the enemy's top below the player's removes it
    if (state.enemyActive &&
        CheckCollisionRecs(PlayerBox(state, assets), TextureBox(state.enemyPosition, assets.enemyTexture)) &&
        state.enemyPosition.y > state.playerPosition.y) {
        state.enemyActive = false;
    }

    // Put back every frame: the enemy's step still moves a removed enemy
    if (!state.enemyActive) state.enemyPosition.x = offScreen;
}

void ResolveFlagContact(GameState &state, const GameAssets &assets)
{
    // Reached only while the player's left edge is left of the flag's: a walk in from
    // the left. A touch from the flag's own edge or beyond leaves it still to reach.
    const bool touching =
        CheckCollisionRecs(PlayerBox(state, assets), TextureBox(state.flagPosition, assets.flagTexture));
    if (touching && state.playerPosition.x < state.flagPosition.x) state.stage = STAGE_ONE_FLAG_REACHED;
}

void StepEnemy(GameState &state)
{
    state.enemyPosition.x -= ENEMY_STEP;
}

void StepPlatform(GameState &state)
{
    const float step = PLATFORM_SPEED * TimeStep();

    // Each end is passed by at most one step before the platform turns
    if (state.platformMovingRight) {
        state.platformPosition.x += step;
        state.platformMovingRight = (state.platformPosition.x < PLATFORM_MAX_X);
    } else {
        state.platformPosition.x -= step;
        state.platformMovingRight = (state.platformPosition.x <= PLATFORM_MIN_X);
    }
}

void DrawStageOne(const GameState &state, const GameAssets &assets)
{
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();

    DrawTexture(assets.backgroundTexture, 0, 0, WHITE);

    // The ground in two parts, grass over earth, with a gap between them
    DrawRectangle(0, height - 25, width / 2 - 140, 30, DARKBROWN);
    DrawRectangle(0, height - 40, width / 2 - 140, 30, LIME);
    DrawRectangle(width - 580, height - 25, width / 2 - 50, 30, DARKBROWN);
    DrawRectangle(width - 580, height - 40, width / 2 - 50, 30, LIME);

    // Drawn before the scenery, which covers them: the enemy starts behind the left pillar
    DrawTextureV(assets.playerTexture, state.playerPosition, WHITE);
    DrawTextureV(assets.enemyTexture, state.enemyPosition, WHITE);

    DrawRow(assets.squareTexture, height - 150 - assets.squareTexture.height);
    DrawRow(assets.ringTexture, height - 200 - assets.ringTexture.height);

    DrawRectangle(400, height - 190, 100, 150, MAROON);
    DrawRectangle(700, height - 190, 100, 150, MAROON);

    DrawTexture(assets.platformTexture, static_cast<int>(state.platformPosition.x),
                static_cast<int>(state.platformPosition.y), WHITE);
    DrawTexture(assets.flagTexture, static_cast<int>(state.flagPosition.x), static_cast<int>(state.flagPosition.y),
                WHITE);

    DrawHud(state, "1");
}
