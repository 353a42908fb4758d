/*******************************************************************************************
*
*   Halvora - the game screen (placeholder until the game lands: leaves on a close request)
*
********************************************************************************************/

#include "game/game.h"

#include <raylib.h>

int RunGame()
{
    while (!WindowShouldClose()) {
        BeginDrawing();
        ClearBackground(WHITE);
        EndDrawing();
    }
    return 0;
}

void ReleaseFinishedGameSound()
{
}
