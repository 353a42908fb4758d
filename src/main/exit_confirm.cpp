/*******************************************************************************************
 *
 *   Halvora - exit confirmation
 *
 *   One line of white text on black, answered with J (leave) or E (stay), or with the
 *   gamepad. The answers are read after each EndDrawing, so the request that opened
 *   the screen is already gone when they are first tested.
 *
 ********************************************************************************************/

#include "main/menu.h"

#include "text/text.h"

#include <raylib.h>

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
bool ConfirmExit()
{
    while (true) {
        BeginDrawing();
        {
            ClearBackground(BLACK);
            DrawText(UiText(TEXT_EXIT_QUESTION), GetScreenWidth() / 4, GetScreenHeight() / 2, 30, WHITE);
        }
        EndDrawing();

        // The first answer that holds wins, in this order
        if (WindowShouldClose()) return false;
        if (IsGamepadButtonReleased(menuGamepad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN)) return true;
        if (IsKeyPressed(KEY_J)) return true;
        if (IsGamepadButtonReleased(menuGamepad, GAMEPAD_BUTTON_RIGHT_FACE_LEFT)) return false;
        if (IsKeyPressed(KEY_E)) return false;
    }
}
