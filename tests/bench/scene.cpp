/*******************************************************************************************
 *
 *   Halvora bench - reference program: the menu's picture, text and music
 *
 *   What the main menu costs at the least, without its own code: the full-window
 *   background picture, two lines of TrueType text and a playing music stream, loaded
 *   the way the game loads them. Run from the game's run-time tree.
 *
 ********************************************************************************************/

#include <raylib.h>

int main(void)
{
    // Initialization
    InitWindow(1280, 720, "Halvora bench: reference scene");
    SetWindowState(FLAG_VSYNC_HINT);
    SetTargetFPS(60);
    InitAudioDevice();

    const Texture2D background = LoadTexture("pilt/taust.png");
    const Font font = LoadFontEx("fondid/MAIAN.TTF", 72, nullptr, 250);
    const Music music = LoadMusicStream("muusika/esialgne.mp3");
    PlayMusicStream(music);

    // Main game loop
    while (!WindowShouldClose()) {
        // Update
        UpdateMusicStream(music);

        // Draw
        BeginDrawing();
        ClearBackground(WHITE);
        DrawTexture(background, 0, 0, WHITE);
        DrawTextEx(font, "Halvora", Vector2{475.0f, 160.0f}, 72.0f, 2.0f, BLACK);
        DrawTextEx(font, "Start Game", Vector2{475.0f, 315.0f}, 72.0f, 2.0f, BLACK);
        EndDrawing();
    }

    // De-Initialization
    UnloadMusicStream(music);
    UnloadFont(font);
    UnloadTexture(background);
    CloseAudioDevice();
    CloseWindow();

    return 0;
}
