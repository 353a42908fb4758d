/*******************************************************************************************
 *
 *   Halvora - the game screen
 *
 *   One 180-second game: stage one until the finish flag is reached from the left,
 *   stage two until the time is up. The game's state and assets are plain structs
 *   held in RunGame's locals; every call starts from the start values.
 *
 *   The modules of the game screen:
 *       game.cpp       - RunGame: assets, the frame's order, the HUD, pause, ways out
 *       player.cpp     - the player's controls, ground rule and gravity
 *       stage_one.cpp  - stage one's drawing, the enemy, the moving platform, the flag
 *       stage_two.cpp  - stage two's drawing
 *
 ********************************************************************************************/

#pragma once

#include <raylib.h>

#include <array>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
inline constexpr double GAME_TIME_LIMIT = 180.0; // Seconds of one game

inline constexpr float PLAYER_SPEED = 200.0f;   // px/s, walking and pushing down
inline constexpr float JUMP_VELOCITY = -800.0f; // px/s, negative is upwards
inline constexpr float GRAVITY = 1600.0f;       // px/s^2
inline constexpr int GROUND_MARGIN = 100;       // The ground line lies this far above the bottom edge

inline constexpr float PLATFORM_SPEED = 100.0f; // px/s
inline constexpr float PLATFORM_MIN_X = 450.0f;
inline constexpr float PLATFORM_MAX_X = 600.0f;
inline constexpr float ENEMY_STEP = 1.0f; // px per frame, not scaled by the frame time

// The longest time step the motion takes in one frame. A longer frame (a window drag,
// a busy machine) slows the motion down instead of sinking the player through the
// ground or carrying it past the flag in one step. At 60 frames per second it never acts.
inline constexpr float MAX_TIME_STEP = 1.0f / 30.0f;

// The game reads the first gamepad directly, not the menu's index
inline constexpr int GAME_GAMEPAD = 0;

inline constexpr int HUD_FONT_SIZE = 32;
inline constexpr int BANNER_FONT_SIZE = 48;    // The pause and time-up texts
inline constexpr double TIME_UP_SECONDS = 2.0; // "Time's up!" stays this long; the death sound is shorter

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
// Everything RunGame loads, owned by it from entry to return
struct GameAssets {
    Texture2D playerTexture;
    Texture2D enemyTexture;
    Texture2D ringTexture;
    Texture2D squareTexture;
    Texture2D platformTexture;
    Texture2D flagTexture;
    Texture2D backgroundTexture;
    Music gameMusic;
    Sound jumpSound;
    Sound deathSound;
};

// Where the run is. The frame that reaches stage one's flag is still drawn as stage
// one; stage two starts with the next frame.
enum GameStage {
    STAGE_ONE = 0,
    STAGE_ONE_FLAG_REACHED,
    STAGE_TWO,
};

// Positions are the top-left corners of the boxes, in window pixels
struct GameState {
    Vector2 playerPosition;
    float playerVelocityY; // px/s, positive downwards
    bool playerInAir;      // Jump latch: a jump sets it, the ground rule clears it
    Vector2 enemyPosition;
    bool enemyActive;
    Vector2 platformPosition;
    bool platformMovingRight;
    Vector2 flagPosition;
    GameStage stage;
    bool paused;
    double endTime; // raylib's clock at which the time is up
    double timeLeft;
};

// A maroon shape of stage two. Its y counts up from the bottom edge unless it hangs
// from the top edge, so the picture keeps to the ground at any window height.
struct StageShape {
    int x;
    int y;
    int width;
    int height;
    bool fromTop = false;
};

inline constexpr int STAGE_TWO_SHAPE_COUNT = 13;
inline constexpr int STAIR_COUNT = 4;
inline constexpr int FIRST_STAIR = 4;

// Each stair stands one step higher and further right than the one before, and all
// end on the ground's top
constexpr std::array<StageShape, STAGE_TWO_SHAPE_COUNT> MakeStageTwoShapes()
{
    std::array<StageShape, STAGE_TWO_SHAPE_COUNT> shapes = {{
        {.x = 200, .y = 190, .width = 30, .height = 120}, // Left post, on the base
        {.x = 400, .y = 190, .width = 30, .height = 120}, // Right post, on the base
        {.x = 200, .y = 70, .width = 230, .height = 30},  // Base under the two posts
        {.x = 600, .y = 160, .width = 40, .height = 120}, // Single post
        // Shapes 5 to 8, the stairs, are filled in below
        {},
        {},
        {},
        {},
        {.x = 800, .y = 550, .width = 40, .height = 510},                  // Wall
        {.x = 500, .y = 0, .width = 40, .height = 200, .fromTop = true},   // Hanging bar
        {.x = 500, .y = 200, .width = 120, .height = 40, .fromTop = true}, // Its foot
        {.x = 800, .y = 560, .width = 400, .height = 20},                  // Upper ledge
        {.x = 1000, .y = 450, .width = 280, .height = 20},                 // Lower ledge
    }};

    for (int i = 0; i < STAIR_COUNT; i++) {
        shapes[FIRST_STAIR + i] = {.x = 640 + 40 * i, .y = 220 + 40 * i, .width = 40, .height = 180 + 40 * i};
    }

    return shapes;
}

inline constexpr std::array<StageShape, STAGE_TWO_SHAPE_COUNT> STAGE_TWO_SHAPES = MakeStageTwoShapes();

//----------------------------------------------------------------------------------
// Module Functions Declaration
//----------------------------------------------------------------------------------
// Plays one 180-second game, until the time is up or the window asks to close.
void RunGame();

// The HUD, the last thing each stage draws (game.cpp)
void DrawHud(const GameState &state, const char *stageDigit);

// The player (player.cpp)
float TimeStep();
Rectangle PlayerBox(const GameState &state, const GameAssets &assets);
void ApplyGroundRule(GameState &state);
void ApplyKeyboardControls(GameState &state, const GameAssets &assets);
void ApplyGamepadControls(GameState &state, const GameAssets &assets);
void ApplyGravity(GameState &state);

// Stage one (stage_one.cpp)
void ResolveEnemyContact(GameState &state, const GameAssets &assets);
void ResolveFlagContact(GameState &state, const GameAssets &assets);
void StepEnemy(GameState &state);
void StepPlatform(GameState &state);
void DrawStageOne(const GameState &state, const GameAssets &assets);

// Stage two (stage_two.cpp)
void DrawStageTwo(const GameState &state, const GameAssets &assets);
