/*******************************************************************************************
 *
 *   Halvora - levels screen
 *
 *   An overview of the game's ten levels: a heading and two rows of five numbered
 *   tiles over a background picture. The tiles only inform; the Back button is the
 *   screen's one control. Every position is a fixed window pixel.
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
// Which part of a tile goes down first; the later one shows where the two overlap
enum TileLayer { TILE_FRAME_FIRST, TILE_GRADIENT_FIRST };

struct LevelTile {
    Rectangle frame;
    int squareX;
    int squareY;
    Color left;
    Color right;
    const char *number;
    Vector2 numberPosition;
    float numberSize;
    TileLayer drawnFirst;
};

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
static constexpr const char *BACKGROUND_FILE = "pilt/tasetaust.png";
static constexpr const char *FONT_FILE = "fondid/BRITANIC.TTF";
static constexpr int FONT_SIZE = 100;

static constexpr Vector2 HEADING_POSITION = {475.0f, 45.0f};
static constexpr float HEADING_SPACING = 10.0f;
static constexpr BackLabel BACK_LABEL = {.position = {100.0f, 45.0f}, .size = 60.0f, .spacing = 1.0f, .color = WHITE};

// The frame's line lies inside its rectangle, so the square covers part of the band
static constexpr float FRAME_THICKNESS = 15.0f;
static constexpr int SQUARE_SIZE = 125;

// The ten tiles in drawing order, one level to a row pair so the table reads as a grid;
// level 10's number is smaller and sits lower and further left
// clang-format off
static constexpr std::array<LevelTile, 10> LEVEL_TILES = {{
    {.frame = {212.5f, 200.0f, 150.0f, 150.0f}, .squareX = 225, .squareY = 215, .left = GREEN, .right = LIME,
     .number = "1", .numberPosition = {240.0f, 200.0f}, .numberSize = 150.0f, .drawnFirst = TILE_FRAME_FIRST},
    {.frame = {390.0f, 200.0f, 150.0f, 150.0f}, .squareX = 400, .squareY = 215, .left = DARKGREEN, .right = LIME,
     .number = "2", .numberPosition = {415.0f, 200.0f}, .numberSize = 150.0f, .drawnFirst = TILE_FRAME_FIRST},
    {.frame = {590.0f, 200.0f, 150.0f, 150.0f}, .squareX = 600, .squareY = 215, .left = GREEN, .right = DARKGREEN,
     .number = "3", .numberPosition = {615.0f, 200.0f}, .numberSize = 150.0f, .drawnFirst = TILE_FRAME_FIRST},
    {.frame = {790.0f, 200.0f, 150.0f, 150.0f}, .squareX = 800, .squareY = 215, .left = GREEN, .right = YELLOW,
     .number = "4", .numberPosition = {815.0f, 200.0f}, .numberSize = 150.0f, .drawnFirst = TILE_FRAME_FIRST},
    {.frame = {990.0f, 200.0f, 150.0f, 150.0f}, .squareX = 1000, .squareY = 215, .left = YELLOW, .right = ORANGE,
     .number = "5", .numberPosition = {1015.0f, 200.0f}, .numberSize = 150.0f, .drawnFirst = TILE_FRAME_FIRST},
    {.frame = {212.5f, 400.0f, 150.0f, 150.0f}, .squareX = 225, .squareY = 415, .left = ORANGE, .right = BROWN,
     .number = "6", .numberPosition = {240.0f, 400.0f}, .numberSize = 150.0f, .drawnFirst = TILE_GRADIENT_FIRST},
    {.frame = {390.0f, 400.0f, 150.0f, 150.0f}, .squareX = 400, .squareY = 415, .left = BROWN, .right = DARKBROWN,
     .number = "7", .numberPosition = {415.0f, 400.0f}, .numberSize = 150.0f, .drawnFirst = TILE_GRADIENT_FIRST},
    {.frame = {590.0f, 400.0f, 150.0f, 150.0f}, .squareX = 600, .squareY = 415, .left = DARKBROWN, .right = MAROON,
     .number = "8", .numberPosition = {615.0f, 400.0f}, .numberSize = 150.0f, .drawnFirst = TILE_GRADIENT_FIRST},
    {.frame = {790.0f, 400.0f, 150.0f, 150.0f}, .squareX = 800, .squareY = 415, .left = MAROON, .right = RED,
     .number = "9", .numberPosition = {815.0f, 400.0f}, .numberSize = 150.0f, .drawnFirst = TILE_GRADIENT_FIRST},
    {.frame = {990.0f, 400.0f, 150.0f, 150.0f}, .squareX = 1000, .squareY = 415, .left = RED, .right = BLACK,
     .number = "10", .numberPosition = {1000.0f, 425.0f}, .numberSize = 100.0f, .drawnFirst = TILE_FRAME_FIRST},
}};
// clang-format on

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
static void DrawTileFrame(const LevelTile &tile)
{
    DrawRectangleLinesEx(tile.frame, FRAME_THICKNESS, BLACK);
}

static void DrawTileSquare(const LevelTile &tile)
{
    DrawRectangleGradientH(tile.squareX, tile.squareY, SQUARE_SIZE, SQUARE_SIZE, tile.left, tile.right);
}

static void DrawTile(Font font, const LevelTile &tile)
{
    if (tile.drawnFirst == TILE_FRAME_FIRST) {
        DrawTileFrame(tile);
        DrawTileSquare(tile);
    } else {
        DrawTileSquare(tile);
        DrawTileFrame(tile);
    }
    DrawTextEx(font, tile.number, tile.numberPosition, tile.numberSize, 0.0f, BLACK);
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
void RunLevelsScreen()
{
    // Initialization
    const Texture2D background = LoadBackgroundTexture(BACKGROUND_FILE);
    const Font font = LoadScreenFont(FONT_FILE, FONT_SIZE, TEXT_CODEPOINTS);

    // Levels screen loop
    // A close request (Escape or the close control) leaves at the top, with no frame open
    while (!WindowShouldClose()) {
        // Draw
        BeginDrawing();
        {
            ClearBackground(WHITE);
            DrawTexture(background, 0, 0, WHITE);

            // The heading takes the font's own size, which a missing font file changes
            DrawTextEx(font, UiText(TEXT_LEVELS), HEADING_POSITION, static_cast<float>(font.baseSize), HEADING_SPACING,
                       BLACK);
            DrawBackButton(font, BACK_LABEL);

            for (const LevelTile &tile : LEVEL_TILES) DrawTile(font, tile);

            // Update: the Back click is tested once the frame is drawn, and leaving keeps
            // this frame open for the menu's EndDrawing
            if (BackButtonClicked()) break;
        }
        EndDrawing();
    }

    // De-Initialization
    UnloadScreenAssets(background, font);
}
