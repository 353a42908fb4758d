/*******************************************************************************************
 *
 *   Halvora - the Back button shared by the information screens
 *
 *   Every information screen draws the same orange button with its label in the
 *   screen's own font, tests it once the whole frame is drawn, and on a click leaves
 *   without ending that frame. Internal to src/screens.
 *
 ********************************************************************************************/

#pragma once

#include <raylib.h>

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
// Where and how a screen writes "Back" on the button
struct BackLabel {
    Vector2 position;
    float size;
    float spacing;
    Color color;
};

//----------------------------------------------------------------------------------
// Module Functions Declaration
//----------------------------------------------------------------------------------
// The orange rectangle, then at once its label
void DrawBackButton(Font font, BackLabel label);

// True in the frame the left button goes down on the button. Asked after the frame's
// drawing; a true answer leaves that frame open for the menu's EndDrawing.
bool BackButtonClicked();

// A screen's way out, by Back or by a close request: the picture first, then the font
void UnloadScreenAssets(Texture2D background, Font font);
void UnloadScreenAssets(Font font);
