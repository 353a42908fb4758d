/*******************************************************************************************
 *
 *   Halvora - language selection screen
 *
 *   Two boxes, "Eesti" and "English"; the highlighted one is light grey. The screen
 *   also opens the audio device, which stays open for the whole run.
 *
 ********************************************************************************************/

#include "language/language.h"

#include "resources/resources.h"
#include "text/text.h"

#include <raylib.h>

#include <cstdio>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
static constexpr int BOX_WIDTH = 200;
static constexpr int BOX_HEIGHT = 50;
static constexpr int BOX_STEP = 60;
static constexpr int LIST_HEIGHT = 110;
static constexpr int LABEL_SIZE = 30;
static constexpr int LABEL_OFFSET = 15;

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
void RunLanguageSelect()
{
    // Initialization
    const int screenWidth = GetScreenWidth();
    const int top = (GetScreenHeight() - LIST_HEIGHT) / 2;

    InitAudioDevice();
    // Without a sound server or a sound card the game plays on in silence
    if (!IsAudioDeviceReady()) std::fputs("halvora: no sound: no sound server or sound card answered\n", stderr);

    const Sound ding = LoadCheckedSound("sfx/ding.mp3");
    int selected = 0;
    bool done = false;

    // Language selection loop
    while (true) {
        // Update
        done = done || WindowShouldClose();
        if (done) break;

        // Held D-pad moves every frame; either direction picks the other entry
        if (IsGamepadButtonDown(menuGamepad, GAMEPAD_BUTTON_LEFT_FACE_DOWN) || IsKeyPressed(KEY_DOWN) ||
            IsGamepadButtonDown(menuGamepad, GAMEPAD_BUTTON_LEFT_FACE_UP) || IsKeyPressed(KEY_UP)) {
            selected = (selected + 1) % LANGUAGE_COUNT;
            PlaySound(ding);
        }

        // Draw
        BeginDrawing();
        {
            ClearBackground(WHITE);

            for (int j = 0; j < LANGUAGE_COUNT; j++) {
                const Vector2 boxPosition = {(static_cast<float>(screenWidth) - BOX_WIDTH) * 0.5f,
                                             static_cast<float>(top + BOX_STEP * j)};
                const Vector2 boxSize = {BOX_WIDTH, BOX_HEIGHT};

                if (j == selected) {
                    DrawRectangleV(boxPosition, boxSize, LIGHTGRAY);

                    // A confirmation ends the drawing of this frame at once
                    if (IsGamepadButtonReleased(menuGamepad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN) ||
                        IsKeyPressed(KEY_ENTER)) {
                        currentLanguage = j;
                        done = true;
                        break;
                    }
                } else {
                    DrawRectangleV(boxPosition, boxSize, WHITE);
                }

                const char *label = languageNames[j];
                DrawText(label, (screenWidth - MeasureText(label, LABEL_SIZE)) / 2, top + BOX_STEP * j + LABEL_OFFSET,
                         LABEL_SIZE, BLACK);
            }
        }
        EndDrawing();
    }

    // De-Initialization
    UnloadSound(ding);
}
