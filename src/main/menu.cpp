/*******************************************************************************************
 *
 *   Halvora - start-up, main menu loop and shut-down
 *
 *   The menu keeps its assets loaded while the other screens run. Those screens are
 *   called from the menu's input step, inside its open frame: a screen left through
 *   its Back button returns with its last frame still open, and the menu's EndDrawing
 *   presents it.
 *
 ********************************************************************************************/

#include "main/menu.h"

#include "game/game.h"
#include "gamepad_database.h"
#include "language/language.h"
#include "resources/limits.h"
#include "resources/resources.h"
#include "screens/screens.h"
#include "text/text.h"
#include "version_label.h"
#include "window_icon.h"

#include <raylib.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
static constexpr int WINDOW_WIDTH = 1280;
static constexpr int WINDOW_HEIGHT = 720;
// VERSION_LABEL, "v" and the project's version, comes from version_label.h, which the build writes

static constexpr Rectangle START_BUTTON_RECT = {350.0f, 150.0f, 600.0f, 100.0f};
static constexpr Rectangle LEVELS_BUTTON_RECT = {350.0f, 300.0f, 600.0f, 100.0f};
static constexpr Rectangle HELP_AREA_RECT = {0.0f, 0.0f, 50.0f, 50.0f};
static constexpr float BUTTON_ROUNDNESS = 1.0f;
static constexpr int BUTTON_SEGMENTS = 0;
static constexpr float BUTTON_OUTLINE = 10.0f;
static constexpr int CREDITS_AREA_WIDTH = 250;
static constexpr int CREDITS_AREA_HEIGHT = 75;

// Every font is asked for all the code points of the game's texts and none has them
// all, so raylib's warning about the ones a font lacks says nothing is wrong
static constexpr const char *FONT_LACKS_CODEPOINTS_WARNING = "FONT: Requested codepoints glyphs found: [%i/%i]";

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
struct MenuAssets {
    Texture2D exitIcon;
    Texture2D helpIcon;
    Texture2D background;
    Font menuFont;
    Font titleFont;
    Music music;
    Texture2D star;
    Texture2D line;
    Texture2D heart;
    Texture2D soundIcon;
};

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
// SDL's mappings of pads, then the lines that launchers give SDL games (Steam passes
// its players' own there), which replace the database's line for the same pad
static void LoadGamepadMappings()
{
    if (GAMEPAD_DATABASE[0] != '\0') SetGamepadMappings(GAMEPAD_DATABASE);
    const char *ownLines = std::getenv("SDL_GAMECONTROLLERCONFIG");
    if (ownLines != nullptr && ownLines[0] != '\0') SetGamepadMappings(ownLines);
}

static MenuAssets LoadMenuAssets()
{
    MenuAssets assets = {};
    assets.exitIcon = LoadCheckedTexture("pilt/cross1.png");
    assets.helpIcon = LoadCheckedTexture("pilt/help1.png");
    assets.background = LoadBackgroundTexture("pilt/taust.png");
    assets.menuFont = LoadScreenFont("fondid/MAIAN.TTF", 72, TEXT_CODEPOINTS);
    assets.titleFont = LoadScreenFont("fondid/CHILLER.TTF", 100, TEXT_CODEPOINTS);
    assets.music = LoadCheckedMusic("muusika/esialgne.mp3");
    assets.star = LoadResizedTexture("pilt/taht.png", 70, 70);
    assets.line = LoadResizedTexture("pilt/joon.png", 275, 24);
    assets.heart = LoadResizedTexture("pilt/suda.png", 70, 70);

    // The sound icon keeps its own size: it only sets the size of its click area
    Image soundImage = LoadCheckedImage("pilt/helijavaikne.png");
    assets.soundIcon = LoadTextureFromImage(soundImage);
    UnloadImage(soundImage);

    return assets;
}

static void UnloadMenuAssets(const MenuAssets &assets)
{
    UnloadFont(assets.menuFont);
    UnloadFont(assets.titleFont);
    UnloadMusicStream(assets.music);
    UnloadTexture(assets.exitIcon);
    UnloadTexture(assets.background);
    UnloadTexture(assets.helpIcon);
    UnloadTexture(assets.soundIcon);
    UnloadTexture(assets.star);
    UnloadTexture(assets.line);
    UnloadTexture(assets.heart);
}

static bool PressedIn(Rectangle area)
{
    return IsMouseButtonPressed(MOUSE_BUTTON_LEFT) && CheckCollisionPointRec(GetMousePosition(), area);
}

// Both areas follow the current screen size, so after a switch to fullscreen a click
// still lands on the exit icon where it is drawn; the sound icon keeps its corner too
static Rectangle ExitIconArea(Texture2D icon)
{
    return {static_cast<float>(GetScreenWidth() - icon.width), static_cast<float>(GetScreenHeight() / 12 - icon.height),
            static_cast<float>(icon.width), static_cast<float>(icon.height)};
}

static Rectangle SoundIconArea(Texture2D icon)
{
    const float width = static_cast<float>(GetScreenWidth());
    const float height = static_cast<float>(GetScreenHeight());
    const float iconWidth = static_cast<float>(icon.width);
    const float half = static_cast<float>(icon.height / 2);
    return {width / 1.06f - iconWidth, height / 1.01f - half / 1.01f, iconWidth,
            static_cast<float>(icon.height) * 0.5f};
}

static void DrawMenu(const MenuAssets &assets)
{
    const float menuSize = static_cast<float>(assets.menuFont.baseSize);

    DrawTexture(assets.background, 0, 0, WHITE);
    DrawTexture(assets.star, 590, 65, WHITE);
    DrawTexture(assets.line, 650, 120, WHITE);
    DrawTexture(assets.heart, 900, 20, WHITE);
    DrawRectangleRounded(START_BUTTON_RECT, BUTTON_ROUNDNESS, BUTTON_SEGMENTS, WHITE);
    DrawRectangleRounded(LEVELS_BUTTON_RECT, BUTTON_ROUNDNESS, BUTTON_SEGMENTS, WHITE);
    DrawTextEx(assets.titleFont, UiText(TEXT_TITLE), Vector2{400.0f, 45.0f},
               static_cast<float>(assets.titleFont.baseSize), 10.0f, BLACK);
    DrawTextEx(assets.menuFont, UiText(TEXT_START_GAME), Vector2{475.0f, 160.0f}, menuSize, 2.0f, BLACK);
    DrawTextEx(assets.menuFont, UiText(TEXT_LEVELS), Vector2{550.0f, 315.0f}, menuSize, 2.0f, BLACK);
    DrawTextEx(assets.menuFont, UiText(TEXT_AUTHOR_LINE), Vector2{0.0f, static_cast<float>(GetScreenHeight()) / 1.1f},
               menuSize, 2.0f, BLACK);
    DrawTextEx(assets.menuFont, VERSION_LABEL, Vector2{0.0f, static_cast<float>(GetScreenHeight()) / 1.2f}, menuSize,
               0.0f, BLACK);
    // raylib 6 takes the outline thickness in the Ex variant
    DrawRectangleRoundedLinesEx(START_BUTTON_RECT, BUTTON_ROUNDNESS, BUTTON_SEGMENTS, BUTTON_OUTLINE, BLACK);
    DrawRectangleRoundedLinesEx(LEVELS_BUTTON_RECT, BUTTON_ROUNDNESS, BUTTON_SEGMENTS, BUTTON_OUTLINE, BLACK);
    const Rectangle exitArea = ExitIconArea(assets.exitIcon);
    DrawTexture(assets.exitIcon, static_cast<int>(exitArea.x), static_cast<int>(exitArea.y), WHITE);
    DrawTexture(assets.helpIcon, 0, 0, WHITE);
    DrawTextEx(assets.menuFont, UiText(TEXT_CREDITS),
               Vector2{static_cast<float>(GetScreenWidth() - CREDITS_AREA_WIDTH),
                       static_cast<float>(GetScreenHeight() - CREDITS_AREA_HEIGHT)},
               menuSize, 0.0f, BLACK);
}

// raylib's audio module's warnings, each about the device or what is played on it
static bool IsAudioDeviceWarning(const char *text)
{
    for (const char *prefix : {"AUDIO: ", "SOUND: ", "STREAM: "})
        if (std::strncmp(text, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

// raylib's own line for each message, as its default logger prints it, all but the
// warning the game expects
static void PrintRaylibLine(int logLevel, const char *text, va_list args)
{
    if (logLevel == LOG_WARNING && std::strcmp(text, FONT_LACKS_CODEPOINTS_WARNING) == 0) return;
    // With no playback device every sound raylib opens warns; the game has said once that there is no sound
    if (logLevel == LOG_WARNING && !IsAudioDeviceReady() && IsAudioDeviceWarning(text)) return;
    switch (logLevel) {
    case LOG_TRACE: std::fputs("TRACE: ", stdout); break;
    case LOG_DEBUG: std::fputs("DEBUG: ", stdout); break;
    case LOG_INFO: std::fputs("INFO: ", stdout); break;
    case LOG_WARNING: std::fputs("WARNING: ", stdout); break;
    case LOG_ERROR: std::fputs("ERROR: ", stdout); break;
    case LOG_FATAL: std::fputs("FATAL: ", stdout); break;
    default: break;
    }
    std::vprintf(text, args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // raylib ends the program after a fatal message only when it prints it itself
    if (logLevel == LOG_FATAL) std::exit(EXIT_FAILURE);
}

// The task bar's picture of the window; it changes nothing drawn in the window
static void SetIconOfWindow()
{
#if !defined(__EMSCRIPTEN__)
    // A page has no window icon of its own (raylib's web build only warns)
    const Image icon = LoadPicturePartFromMemory(WINDOW_ICON_PNG, static_cast<int>(sizeof WINDOW_ICON_PNG),
                                                 PICTURE_MAX_SIDE, PICTURE_MAX_SIDE);
    SetWindowIcon(icon);
    UnloadImage(icon);
#endif
}

// The one line when no window opens, naming the displays GLFW tried: Wayland's when
// WAYLAND_DISPLAY names one, X11's when DISPLAY does
static void PrintNoWindow()
{
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    const char *display = std::getenv("DISPLAY");
    const bool hasWayland = wayland != nullptr && wayland[0] != '\0';
    const bool hasDisplay = display != nullptr && display[0] != '\0';
    if (hasWayland && hasDisplay) {
        std::fprintf(stderr, "halvora: cannot open a window: cannot connect to Wayland display %s nor to display %s\n",
                     wayland, display);
    } else if (hasWayland) {
        std::fprintf(stderr, "halvora: cannot open a window: cannot connect to Wayland display %s\n", wayland);
    } else if (hasDisplay) {
        std::fprintf(stderr, "halvora: cannot open a window: cannot connect to display %s\n", display);
    } else {
        std::fputs("halvora: cannot open a window: no display (neither WAYLAND_DISPLAY nor DISPLAY is set)\n", stderr);
    }
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
int HalvoraMain()
{
    // Initialization
    // raylib's information lines stay out of the terminal; its warnings and errors still show
    SetTraceLogLevel(LOG_WARNING);
    SetTraceLogCallback(PrintRaylibLine);
    InitWindow(WINDOW_WIDTH, WINDOW_HEIGHT, "Halvora");
    if (!IsWindowReady()) {
        // Without a window there is no context to draw in: stop before loading anything
        PrintNoWindow();
        return 1;
    }
    SetWindowState(FLAG_VSYNC_HINT);
    SetTargetFPS(60);
    SetIconOfWindow();
    LoadGamepadMappings();

    RunLanguageSelect();

    const MenuAssets assets = LoadMenuAssets();

    bool exitRequested = false;
    bool muted = false;

    // Main menu loop
    while (true) {
        // Update
        if (IsKeyPressed(KEY_SPACE)) SwitchDisplayMode(WINDOW_WIDTH, WINDOW_HEIGHT);

        if (WindowShouldClose() || IsKeyPressed(KEY_ESCAPE) ||
            IsGamepadButtonReleased(menuGamepad, GAMEPAD_BUTTON_RIGHT_FACE_LEFT) || exitRequested) {
            if (ConfirmExit()) break;
        }

        UpdateMusicStream(assets.music);
        if (!muted) KeepMusicPlaying(assets.music);

        // Draw, then the input step inside the open frame
        BeginDrawing();
        {
            ClearBackground(WHITE);
            DrawMenu(assets);

            // Each check asks raylib afresh: a screen opened here runs all its frames first
            exitRequested = PressedIn(ExitIconArea(assets.exitIcon));
            if (!muted && PressedIn(SoundIconArea(assets.soundIcon))) {
                PauseMusicStream(assets.music);
                muted = true;
            }
            if (PressedIn(START_BUTTON_RECT)) RunGame();
            if (PressedIn(LEVELS_BUTTON_RECT)) RunLevelsScreen();
            if (PressedIn(HELP_AREA_RECT)) RunHelpScreen();
            if (IsGamepadButtonReleased(menuGamepad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN)) RunGame();
            const Rectangle creditsArea = {static_cast<float>(GetScreenWidth() - CREDITS_AREA_WIDTH),
                                           static_cast<float>(GetScreenHeight() - CREDITS_AREA_HEIGHT),
                                           static_cast<float>(CREDITS_AREA_WIDTH),
                                           static_cast<float>(CREDITS_AREA_HEIGHT)};
            if (PressedIn(creditsArea)) RunCreditsScreen();
        }
        EndDrawing();
    }

    // De-Initialization
    UnloadMenuAssets(assets);
    CloseAudioDevice();
    CloseWindow();

    return 0;
}
