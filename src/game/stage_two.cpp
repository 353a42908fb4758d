/*******************************************************************************************
 *
 *   Halvora - stage two
 *
 *   An unbroken ground and thirteen maroon shapes, drawn only. The flag stays in its
 *   place but no longer reacts, and the music is no longer fed.
 *
 ********************************************************************************************/

#include "game/game.h"

#include <raylib.h>

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
void DrawStageTwo(const GameState &state, const GameAssets &assets)
{
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();

    DrawTexture(assets.backgroundTexture, 0, 0, WHITE);

    // Drawn first, so the ground and the shapes cover them where they overlap
    DrawTextureV(assets.playerTexture, state.playerPosition, WHITE);
    DrawTexture(assets.flagTexture, static_cast<int>(state.flagPosition.x), static_cast<int>(state.flagPosition.y),
                WHITE);

    DrawRectangle(0, height - 25, width, 30, DARKBROWN);
    DrawRectangle(0, height - 40, width, 30, LIME);

    for (const StageShape &shape : STAGE_TWO_SHAPES) {
        const int y = shape.fromTop ? shape.y : height - shape.y;
        DrawRectangle(shape.x, y, shape.width, shape.height, MAROON);
    }

    DrawHud(state, "2");
}
