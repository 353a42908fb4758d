/*******************************************************************************************
 *
 *   Halvora - the game screen loop
 *
 *   RunGame loads its assets, runs its frames until the time is up or the window asks
 *   to close, releases what it loaded and returns to the main menu.
 *
 *   When the time is up, "Time's up!" stays over the game's last picture for two
 *   seconds of the game's own frames while the death sound plays out; the sound is
 *   then released with everything else. The last of those frames is left open for the
 *   menu's EndDrawing, like a screen left through its Back button.
 *
 ********************************************************************************************/

#include "game/game.h"

#include "resources/resources.h"
#include "text/text.h"

#include <raylib.h>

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
    assets.backgroundTexture = LoadBackgroundTexture("pilt/taust.png");
    assets.gameMusic = LoadCheckedMusic("muusika/mangu.mp3");
    assets.jumpSound = LoadCheckedSound("sfx/362328__kelmo__platform-jump.mp3");
    assets.deathSound = LoadCheckedSound("sfx/495541__pundar__retro-death.wav");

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
    state.stage = STAGE_ONE;
    state.paused = false;
    state.endTime = GetTime() + GAME_TIME_LIMIT;
    state.timeLeft = GAME_TIME_LIMIT;

    return state;
}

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
    UnloadSound(assets.deathSound);
}

// The pause and time-up texts share one place on the screen
static void DrawBanner(const char *text)
{
    DrawText(text, GetScreenWidth() / 2 + 100, GetScreenHeight() / 2 - 50, BANNER_FONT_SIZE, WHITE);
}

// The current stage's picture, for the game's frames and the time-up's alike; the
// game's frames feed the music themselves, the time-up's do not
static void DrawStage(const GameState &state, const GameAssets &assets)
{
    if (state.stage != STAGE_TWO) {
        DrawStageOne(state, assets);
    } else {
        DrawStageTwo(state, assets);
    }
}

// "Time's up!" over the last picture, long enough to read, while the death sound plays.
// Returns with its last frame open; a close request leaves at once, with no frame open.
static void ShowTimeUp(GameState state, const GameAssets &assets)
{
    StopMusicStream(assets.gameMusic);
    PlaySound(assets.deathSound);

    // The clock has run out: it reads 0.0, never below
    state.timeLeft = 0.0;
    const double shownUntil = GetTime() + TIME_UP_SECONDS;

    while (!WindowShouldClose()) {
        BeginDrawing();
        {
            ClearBackground(WHITE);
            DrawStage(state, assets);
            DrawBanner(UiText(TEXT_TIME_UP));
            if (GetTime() >= shownUntil) return;
        }
        EndDrawing();
    }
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

void RunGame()
{
    // Initialization
    const GameAssets assets = LoadGameAssets();
    GameState state = StartGameState();
    GameState shown = state; // As last drawn, for the time-up to show it again
    bool timeUp = false;

    // Main game loop
    while (!WindowShouldClose()) {
        // Update
        // The frame that reached the flag was still drawn as stage one
        if (state.stage == STAGE_ONE_FLAG_REACHED) state.stage = STAGE_TWO;

        // Tested before any drawing, so no frame shows a negative time
        state.timeLeft = state.endTime - GetTime();
        if (state.timeLeft <= 0.0) {
            timeUp = true;
            break;
        }

        ResolveEnemyContact(state, assets);
        if (state.stage == STAGE_ONE) ResolveFlagContact(state, assets);

        // Draw
        BeginDrawing();
        {
            ClearBackground(WHITE);

            shown = state;
            DrawStage(state, assets);
            if (state.stage != STAGE_TWO) {
                // Keeping it playing, rather than playing it again each frame, resumes it
                // after a pause without rewinding it in between
                UpdateMusicStream(assets.gameMusic);
                KeepMusicPlaying(assets.gameMusic);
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
                ApplyGamepadControls(state, assets);
            } else {
                // Stage one resumes the music in each frame; this keeps it paused
                PauseMusicStream(assets.gameMusic);
                DrawBanner(UiText(TEXT_PAUSE));
            }

            // Neither the platform nor gravity halts for the pause
            StepPlatform(state);
            ApplyGravity(state);
        }
        EndDrawing();
    }

    // De-Initialization
    if (timeUp) ShowTimeUp(shown, assets);
    UnloadGameAssets(assets);
}
