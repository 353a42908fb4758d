/*******************************************************************************************
*
*   Halvora - placeholder screen until the information screens land: leaves on a close request
*
********************************************************************************************/

#include "screens/screens.h"

void RunLevelsScreen()
{
    while (!WindowShouldClose()) {
        BeginDrawing();
        ClearBackground(WHITE);
        EndDrawing();
    }
}
