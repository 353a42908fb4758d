/*******************************************************************************************
 *
 *   Halvora - credits screen
 *
 *   Who made the game, in white over the menu's background picture, of which the
 *   screen loads its own copy. The two names are not translated and are drawn in
 *   raylib's default font, at the screen font's size. Every position is fixed.
 *
 ********************************************************************************************/

#include "screens/screens.h"

#include "resources/resources.h"
#include "screens/back_button.h"
#include "text/text.h"

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
static constexpr const char *BACKGROUND_FILE = "pilt/taust.png";
static constexpr const char *FONT_FILE = "fondid/MAIAN.TTF";
static constexpr int FONT_SIZE = 72;

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
void RunCreditsScreen()
{
    // Initialization
    const Texture2D background = LoadBackgroundTexture(BACKGROUND_FILE);
    const Font font = LoadScreenFont(FONT_FILE, FONT_SIZE, TEXT_CODEPOINTS);

    // Every text takes the font's own size, the names too, so a missing font shrinks them all alike
    const int baseSize = font.baseSize;
    const float textSize = static_cast<float>(baseSize);
    const BackLabel backLabel = {.position = {125.0f, 45.0f}, .size = textSize, .spacing = 0.0f, .color = BLACK};

    // Credits screen loop
    // A close request (Escape or the close control) leaves at the top, with no frame open
    while (!WindowShouldClose()) {
        // Draw
        BeginDrawing();
        {
            ClearBackground(WHITE);
            DrawTexture(background, 0, 0, WHITE);

            DrawBackButton(font, backLabel);

            DrawTextEx(font, UiText(TEXT_CREDITS), Vector2{550.0f, 45.0f}, textSize, 0.0f, WHITE);
            DrawTextEx(font, UiText(TEXT_CREATED_BY), Vector2{300.0f, 100.0f}, textSize, 0.0f, WHITE);
            DrawText(AUTHOR_NAME, 450, 160, baseSize, WHITE);
            DrawTextEx(font, UiText(TEXT_MUSIC_BY), Vector2{300.0f, 240.0f}, textSize, 0.0f, WHITE);
            DrawText(COMPOSER_NAME, 450, 325, baseSize, WHITE);
            DrawTextEx(font, UiText(TEXT_SFX_CREDIT), Vector2{300.0f, 450.0f}, textSize, 0.0f, WHITE);

            // Update: the Back click is tested once the frame is drawn, and leaving keeps
            // this frame open for the menu's EndDrawing
            if (BackButtonClicked()) break;
        }
        EndDrawing();
    }

    // De-Initialization
    UnloadScreenAssets(background, font);
}
