/*******************************************************************************************
*
*   Halvora - placeholder screen until the information screens land: leaves on a close request
*
********************************************************************************************/

#include "screens/screens.h"

void RunCreditsScreen()
{
    while (!WindowShouldClose()) {
        BeginDrawing();
        ClearBackground(WHITE);
        EndDrawing();
    }
}
