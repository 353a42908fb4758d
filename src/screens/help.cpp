/*******************************************************************************************
 *
 *   Halvora - how-to-play screen
 *
 *   A heading, a one-line notice and the five game keys with their actions, placed
 *   every frame from the window size so the page fits the window and fullscreen
 *   alike. The Back button alone keeps its fixed place. No background picture.
 *
 ********************************************************************************************/

#include "screens/screens.h"

#include "resources/resources.h"
#include "screens/back_button.h"
#include "text/text.h"

#include <array>

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
struct KeyRow {
    const char *key;
    TextId action;
    float offset; // Below the notice's line
};

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
static constexpr const char *FONT_FILE = "fondid/GLECB.TTF";
static constexpr int FONT_SIZE = 72;
static constexpr float NOTICE_SIZE = 48.0f;
static constexpr float CAPTION_OFFSET = 50.0f;
static constexpr float ACTION_INDENT = 75.0f;

// The game's keys; this screen itself reads none of them
static constexpr std::array<KeyRow, 5> KEY_ROWS = {{
    {.key = "W -", .action = TEXT_JUMP, .offset = 100.0f},
    {.key = "A -", .action = TEXT_LEFT, .offset = 150.0f},
    {.key = "S -", .action = TEXT_DOWN, .offset = 200.0f},
    {.key = "D -", .action = TEXT_RIGHT, .offset = 250.0f},
    {.key = "P -", .action = TEXT_PAUSE, .offset = 300.0f},
}};

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
void RunHelpScreen()
{
    // Initialization
    const Font font = LoadScreenFont(FONT_FILE, FONT_SIZE, TEXT_CODEPOINTS);
    const float baseSize = static_cast<float>(font.baseSize);
    const BackLabel backLabel = {.position = {125.0f, 45.0f}, .size = baseSize, .spacing = 0.0f, .color = BLACK};

    // How-to-play screen loop
    // A close request (Escape or the close control) leaves at the top, with no frame open
    while (!WindowShouldClose()) {
        // Update
        // Read every frame: the menu may have switched to fullscreen before opening the screen
        const float width = static_cast<float>(GetScreenWidth());
        const float height = static_cast<float>(GetScreenHeight());
        const float listX = width / 2.25f;
        const float listTop = height * 0.25f;

        // Draw
        BeginDrawing();
        {
            ClearBackground(WHITE);
            // The first frame opens inside the menu's, whose shapes are already queued and
            // outlast ClearBackground: the screen's own white covers them
            DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), WHITE);

            DrawTextEx(font, UiText(TEXT_HOW_TO_PLAY), Vector2{width / 3.0f, height * 0.125f}, baseSize, 0.0f, BLACK);

            // One line, never wrapped: past the right edge it runs out of the window
            DrawTextEx(font, UiText(TEXT_INPUT_NOTICE), Vector2{width * 0.125f, listTop}, NOTICE_SIZE, 0.0f, BLACK);

            DrawTextEx(font, UiText(TEXT_KEYS), Vector2{listX, listTop + CAPTION_OFFSET}, baseSize, 0.0f, BLACK);
            for (const KeyRow &row : KEY_ROWS)
                DrawTextEx(font, row.key, Vector2{listX, listTop + row.offset}, baseSize, 0.0f, BLACK);
            for (const KeyRow &row : KEY_ROWS)
                DrawTextEx(font, UiText(row.action), Vector2{listX + ACTION_INDENT, listTop + row.offset}, baseSize,
                           0.0f, BLACK);

            DrawBackButton(font, backLabel);

            // Update: the Back click is tested once the frame is drawn, and leaving keeps
            // this frame open for the menu's EndDrawing
            if (BackButtonClicked()) break;
        }
        EndDrawing();
    }

    // De-Initialization
    UnloadScreenAssets(font);
}
