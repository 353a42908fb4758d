/*******************************************************************************************
 *
 *   Halvora - the game screen loop
 *
 *   RunGame loads its assets, runs its frames until the time is up or the window asks
 *   to close, releases what it loaded and returns into the main menu's open frame.
 *
 *   The time-up way out draws its text into that open frame and plays the death sound,
 *   which must sound on over the menu. The sound is therefore kept loaded after the
 *   return and released when the next game ends, either way, or at shut-down.
 *
 ********************************************************************************************/

#include "game/game.h"

#include "resources/resources.h"
#include "text/text.h"

#include <raylib.h>

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
// The last time-up's death sound plays on over the menu after RunGame has returned, so
// it cannot stay in RunGame's locals; kept here, it is no global of the whole program
static Sound finishedGameSound = {};
static bool finishedGameSoundHeld = false;

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
static GameAssets LoadGameAssets()
{
    GameAssets assets = {};
    assets.playerTexture = LoadResizedTexture("pilt/mangija.png", 32, 64);
    assets.enemyTexture = LoadResizedTexture("pilt/vaenlane.png", 32, 32);
    assets.ringTexture = LoadResizedTexture("pilt/ring.png", 32, 32);
    assets.squareTexture = LoadResizedTexture("pilt/ruut.png", 32, 32);
    assets.platformTexture = LoadResizedTexture("pilt/platvorm.png", 100, 22);
    assets.flagTexture = LoadResizedTexture("pilt/finislipp.png", 64, 128);
    assets.backgroundTexture = LoadTexture("pilt/taust.png");
    assets.gameMusic = LoadMusicStream("muusika/mangu.mp3");
    assets.jumpSound = LoadSound("sfx/362328__kelmo__platform-jump.mp3");
    assets.deathSound = LoadSound("sfx/495541__pundar__retro-death.wav");

    return assets;
}

static GameState StartGameState()
{
    const float width = static_cast<float>(GetScreenWidth());
    const float height = static_cast<float>(GetScreenHeight());

    GameState state = {};
    state.playerPosition = Vector2{20.0f, height - GROUND_MARGIN};
    state.playerVelocityY = 0.0f;
    state.playerInAir = false;
    state.enemyPosition = Vector2{400.0f, height - 75.0f};
    state.enemyActive = true;
    state.platformPosition = Vector2{PLATFORM_MIN_X, height - 225.0f};
    state.platformMovingRight = true;
    state.flagPosition = Vector2{width - 100.0f, height - 160.0f};
    state.finishPending = true;
    state.stageTwo = false;
    state.paused = false;
    state.endTime = GetTime() + GAME_TIME_LIMIT;
    state.timeLeft = GAME_TIME_LIMIT;

    return state;
}

// Everything but the death sound, which each way out treats differently
static void UnloadGameAssets(const GameAssets &assets)
{
    UnloadTexture(assets.playerTexture);
    UnloadTexture(assets.enemyTexture);
    UnloadTexture(assets.ringTexture);
    UnloadTexture(assets.squareTexture);
    UnloadTexture(assets.platformTexture);
    UnloadTexture(assets.flagTexture);
    UnloadTexture(assets.backgroundTexture);
    UnloadMusicStream(assets.gameMusic);
    UnloadSound(assets.jumpSound);
}

// The pause and time-up texts share one place on the screen
static void DrawBanner(const char *text)
{
    DrawText(text, GetScreenWidth() / 2 + 100, GetScreenHeight() / 2 - 50, BANNER_FONT_SIZE, WHITE);
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
void DrawHud(const GameState &state, const char *stageDigit)
{
    const int width = GetScreenWidth();

    // The game keeps no score: the label stands alone
    DrawText(UiText(TEXT_SCORE), 0, 0, HUD_FONT_SIZE, WHITE);
    DrawText(UiText(TEXT_LEVEL), width - 125, 0, HUD_FONT_SIZE, BLACK);
    DrawText(stageDigit, width - 25, 0, HUD_FONT_SIZE, BLACK);

    // Measured unformatted, so the line's left end stays put while the number shrinks
    const int timeWidth = MeasureText(UiText(TEXT_TIME_LEFT), HUD_FONT_SIZE);
    DrawText(TextFormat(UiText(TEXT_TIME_LEFT), state.timeLeft), width - timeWidth - 20, 40, HUD_FONT_SIZE, BLACK);
}

int RunGame()
{
    // Initialization
    const GameAssets assets = LoadGameAssets();
    GameState state = StartGameState();
    bool timeUp = false;

    // Main game loop
    while (!WindowShouldClose()) {
        // Update
        // The frame that reached the flag was still drawn as stage one
        if (!state.stageTwo && !state.finishPending) state.stageTwo = true;

        // Tested before any drawing, so no frame shows a negative time
        state.timeLeft = state.endTime - GetTime();
        if (state.timeLeft <= 0.0) {
            timeUp = true;
            break;
        }

        TestEnemyContact(state, assets);
        if (state.finishPending) TestFlagContact(state, assets);

        // Draw
        BeginDrawing();
        {
            ClearBackground(WHITE);

            if (!state.stageTwo) {
                DrawStageOne(state, assets);
            } else {
                DrawStageTwo(state, assets);
            }

            // The controls, the pause and the motion follow the drawing inside the open
            // frame, so the next frame draws and tests the moved, uncorrected player
            ApplyGroundRule(state);
            ApplyKeyboardControls(state, assets);

            if (IsKeyPressed(KEY_P) || IsGamepadButtonPressed(GAME_GAMEPAD, GAMEPAD_BUTTON_MIDDLE_RIGHT)) {
                state.paused = !state.paused;
            }

            if (!state.paused) {
                StepEnemy(state);
                ApplyGamepadJumpAndLeft(state, assets);
            } else {
                // Stage one resumes the music in each frame; this keeps it paused
                PauseMusicStream(assets.gameMusic);
                DrawBanner(UiText(TEXT_PAUSE));
            }

            if (!state.paused) ApplyGamepadRight(state);

            // Neither the platform nor gravity halts for the pause
            StepPlatform(state);
            ApplyGravity(state);
        }
        EndDrawing();
    }

    // De-Initialization
    // The previous game's death sound has had this whole game to play out; released
    // first, so that no two finished games' sounds are ever held at once
    ReleaseFinishedGameSound();

    if (timeUp) {
        // Drawn into the menu's open frame, whose EndDrawing presents it
        DrawBanner(UiText(TEXT_TIME_UP));
        StopMusicStream(assets.gameMusic);
        PlaySound(assets.deathSound);
    }

    UnloadGameAssets(assets);

    if (timeUp) {
        finishedGameSound = assets.deathSound;
        finishedGameSoundHeld = true;
    } else {
        UnloadSound(assets.deathSound);
    }

    return 0;
}

void ReleaseFinishedGameSound()
{
    if (!finishedGameSoundHeld) return;

    UnloadSound(finishedGameSound);
    finishedGameSound = Sound{};
    finishedGameSoundHeld = false;
}
