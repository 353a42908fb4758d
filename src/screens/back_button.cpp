/*******************************************************************************************
 *
 *   Halvora - the Back button shared by the information screens
 *
 ********************************************************************************************/

#include "screens/back_button.h"

#include "screens/screens.h"
#include "text/text.h"

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
void DrawBackButton(Font font, BackLabel label)
{
    DrawRectangleV(Vector2{BACK_BUTTON_RECT.x, BACK_BUTTON_RECT.y},
                   Vector2{BACK_BUTTON_RECT.width, BACK_BUTTON_RECT.height}, ORANGE);
    DrawTextEx(font, UiText(TEXT_BACK), label.position, label.size, label.spacing, label.color);
}

bool BackButtonClicked()
{
    // Only the frame in which the button goes down counts, so a press begun elsewhere
    // and dragged onto the button does not leave
    return IsMouseButtonPressed(MOUSE_BUTTON_LEFT) && CheckCollisionPointRec(GetMousePosition(), BACK_BUTTON_RECT);
}

void UnloadScreenAssets(Texture2D background, Font font)
{
    UnloadTexture(background);
    UnloadScreenAssets(font);
}

void UnloadScreenAssets(Font font)
{
    // A missing font file gave raylib's default font, which UnloadFont passes over
    UnloadFont(font);
}
