/*******************************************************************************************
 *
 *   Halvora bench - reference program: a bare window
 *
 *   The game's window set-up and frame pacing, presenting frames with nothing drawn but
 *   the cleared background: the floor that every raylib program on this machine pays.
 *
 ********************************************************************************************/

#include <raylib.h>

int main(void)
{
    // Initialization
    InitWindow(1280, 720, "Halvora bench: bare window");
    SetWindowState(FLAG_VSYNC_HINT);
    SetTargetFPS(60);

    // Main game loop
    while (!WindowShouldClose()) {
        // Draw
        BeginDrawing();
        ClearBackground(WHITE);
        EndDrawing();
    }

    // De-Initialization
    CloseWindow();

    return 0;
}
