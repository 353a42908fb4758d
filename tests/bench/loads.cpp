/*******************************************************************************************
 *
 *   Halvora bench - what each screen's loads cost
 *
 *   Times every load the screens make before their first frame, through the game's own
 *   loading helpers and the real raylib: first once each, in the order a player opens
 *   the screens, with each screen's first frame and the memory pages the kernel had to
 *   give for them (as the game's entry frames meet them), then each load several times
 *   on its own (memory and renderer warm). Prints the main thread's CPU time, as the
 *   bench's entry figures count it, and the wall time; the medians' sums for each
 *   screen. Run from the game's run-time tree, in a display.
 *
 ********************************************************************************************/

#include "gamepad_database.h"
#include "resources/limits.h"
#include "resources/resources.h"
#include "text/text.h"
#include "window_icon.h"

#include <raylib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <sys/resource.h>

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
enum LoadKind { LOAD_FONT, LOAD_TEXTURE, LOAD_BACKGROUND, LOAD_RESIZED, LOAD_IMAGE_TEXTURE, LOAD_MUSIC, LOAD_SOUND };

struct LoadTime {
    double cpu; // ms of the main thread's CPU time
    double wall;
    long pageFaults; // the pages the kernel gave the process meanwhile
};

// One row of the table below. Rows of one screen must stand next to each other, since the sums at
// the end of main are made over runs of neighbouring rows with the same screen name.
struct TimedLoad {
    const char *screen;
    LoadKind kind;
    const char *file;
    // Zero for the kinds that take no size; the printout then shows the bare file name.
    int width; // the font size, or the resized width
    int height;
};

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
static constexpr int REPEATS = 5;

// In each screen's order of loading
static constexpr std::array<TimedLoad, 26> LOADS = {{
    {"language", LOAD_SOUND, "sfx/ding.mp3", 0, 0},
    {"menu", LOAD_TEXTURE, "pilt/cross1.png", 0, 0},
    {"menu", LOAD_TEXTURE, "pilt/help1.png", 0, 0},
    {"menu", LOAD_BACKGROUND, "pilt/taust.png", 0, 0},
    {"menu", LOAD_FONT, "fondid/MAIAN.TTF", 72, 0},
    {"menu", LOAD_FONT, "fondid/CHILLER.TTF", 100, 0},
    {"menu", LOAD_MUSIC, "muusika/esialgne.mp3", 0, 0},
    {"menu", LOAD_RESIZED, "pilt/taht.png", 70, 70},
    {"menu", LOAD_RESIZED, "pilt/joon.png", 275, 24},
    {"menu", LOAD_RESIZED, "pilt/suda.png", 70, 70},
    {"menu", LOAD_IMAGE_TEXTURE, "pilt/helijavaikne.png", 0, 0},
    {"levels", LOAD_BACKGROUND, "pilt/tasetaust.png", 0, 0},
    {"levels", LOAD_FONT, "fondid/BRITANIC.TTF", 100, 0},
    {"help", LOAD_FONT, "fondid/GLECB.TTF", 72, 0},
    {"credits", LOAD_BACKGROUND, "pilt/taust.png", 0, 0},
    {"credits", LOAD_FONT, "fondid/MAIAN.TTF", 72, 0},
    {"game", LOAD_RESIZED, "pilt/mangija.png", 32, 64},
    {"game", LOAD_RESIZED, "pilt/vaenlane.png", 32, 32},
    {"game", LOAD_RESIZED, "pilt/ring.png", 32, 32},
    {"game", LOAD_RESIZED, "pilt/ruut.png", 32, 32},
    {"game", LOAD_RESIZED, "pilt/platvorm.png", 100, 22},
    {"game", LOAD_RESIZED, "pilt/finislipp.png", 64, 128},
    {"game", LOAD_BACKGROUND, "pilt/taust.png", 0, 0},
    {"game", LOAD_MUSIC, "muusika/mangu.mp3", 0, 0},
    {"game", LOAD_SOUND, "sfx/362328__kelmo__platform-jump.mp3", 0, 0},
    {"game", LOAD_SOUND, "sfx/495541__pundar__retro-death.wav", 0, 0},
}};

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
static LoadTime Now()
{
    timespec cpu = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return LoadTime{static_cast<double>(cpu.tv_sec) * 1000.0 + static_cast<double>(cpu.tv_nsec) / 1e6,
                    GetTime() * 1000.0, usage.ru_minflt};
}

static LoadTime Since(LoadTime start)
{
    const LoadTime now = Now();
    return LoadTime{now.cpu - start.cpu, now.wall - start.wall, now.pageFaults - start.pageFaults};
}

// Takes the array by value, so the sort leaves the caller's measurements in their order.
static double Median(std::array<double, REPEATS> values)
{
    std::sort(values.begin(), values.end());
    // With five repeats this is index 2: 9, 3, 4, 30, 5 sort to 3, 4, 5, 9, 30 and give 5, so one
    // slow run does not move the result. An even REPEATS would give the upper of the two middle
    // values.
    return values[REPEATS / 2];
}

// What a load gave, to draw and release
struct Loaded {
    LoadKind kind;
    Font font;
    Texture2D texture;
    Music music;
    Sound sound;
};

static Loaded Load(const TimedLoad &load)
{
    Loaded loaded = {load.kind, {}, {}, {}, {}};
    switch (load.kind) {
    case LOAD_FONT: loaded.font = LoadScreenFont(load.file, load.width, TEXT_CODEPOINTS); break;
    case LOAD_TEXTURE: loaded.texture = LoadCheckedTexture(load.file); break;
    case LOAD_BACKGROUND: loaded.texture = LoadBackgroundTexture(load.file); break;
    case LOAD_RESIZED: loaded.texture = LoadResizedTexture(load.file, load.width, load.height); break;
    case LOAD_IMAGE_TEXTURE: {
        const Image image = LoadCheckedImage(load.file);
        loaded.texture = LoadTextureFromImage(image);
        UnloadImage(image);
    } break;
    case LOAD_MUSIC: loaded.music = LoadCheckedMusic(load.file); break;
    case LOAD_SOUND: loaded.sound = LoadCheckedSound(load.file); break;
    }
    return loaded;
}

static void Unload(const Loaded &loaded)
{
    switch (loaded.kind) {
    case LOAD_FONT: UnloadFont(loaded.font); break;
    case LOAD_MUSIC: UnloadMusicStream(loaded.music); break;
    case LOAD_SOUND: UnloadSound(loaded.sound); break;
    default: UnloadTexture(loaded.texture); break;
    }
}

// Loads and releases once; what the load took
static LoadTime TimeLoad(const TimedLoad &load)
{
    const LoadTime start = Now();
    const Loaded loaded = Load(load);
    const LoadTime took = Since(start);
    Unload(loaded);
    return took;
}

// The file, with the size a font is loaded at or a picture resized to
static const char *Named(const TimedLoad &load)
{
    static char named[64];
    if (load.width == 0) return load.file;
    std::snprintf(named, sizeof(named), "%s %d", load.file, load.width);
    return named;
}

static void PrintTime(const char *screen, const char *what, LoadTime time)
{
    std::printf("%-9s %-40s %8.1f %8.1f %8ld\n", screen, what, time.cpu, time.wall, time.pageFaults);
}

// One frame drawing what a screen loaded: its pictures and a line in each font,
// while its music plays; what it took to the present
static LoadTime TimeFirstFrame(const std::vector<Loaded> &loads)
{
    const LoadTime start = Now();
    for (const Loaded &loaded : loads) {
        if (loaded.kind == LOAD_MUSIC) {
            UpdateMusicStream(loaded.music);
            KeepMusicPlaying(loaded.music);
        }
    }
    BeginDrawing();
    ClearBackground(WHITE);
    float y = 100.0f;
    for (const Loaded &loaded : loads) {
        if (loaded.kind == LOAD_FONT) {
            DrawTextEx(loaded.font, "Halvora", Vector2{400.0f, y}, static_cast<float>(loaded.font.baseSize), 2.0f,
                       BLACK);
            y += 100.0f;
        } else if (loaded.kind != LOAD_MUSIC && loaded.kind != LOAD_SOUND) {
            DrawTexture(loaded.texture, 0, 0, WHITE);
        }
    }
    EndDrawing();
    return Since(start);
}

//----------------------------------------------------------------------------------
// Program main entry point
//----------------------------------------------------------------------------------
int main(void)
{
    // Initialization
    SetTraceLogLevel(LOG_ERROR);
    InitWindow(1280, 720, "Halvora bench: loads");
    std::printf("%-9s %-40s %8s %8s %8s\n", "screen", "load", "cpu ms", "wall ms", "pages");

    // The first time, as a player opens the screens: the language screen opens the
    // audio device, the menu keeps its loads while every other screen opens once
    std::printf("each load the first time, in the game's order, and each screen's first frame:\n");
    // What start-up does before the language screen, as the game does it
    LoadTime start = Now();
    const Image icon = LoadPicturePartFromMemory(WINDOW_ICON_PNG, static_cast<int>(sizeof WINDOW_ICON_PNG),
                                                 PICTURE_MAX_SIDE, PICTURE_MAX_SIDE);
    SetWindowIcon(icon);
    UnloadImage(icon);
    PrintTime("start-up", "the window's icon", Since(start));
    start = Now();
    SetGamepadMappings(GAMEPAD_DATABASE);
    PrintTime("start-up", "the gamepad mappings", Since(start));
    start = Now();
    InitAudioDevice();
    PrintTime("language", "InitAudioDevice", Since(start));
    std::vector<Loaded> menu;
    for (size_t i = 0; i < LOADS.size();) {
        const char *screen = LOADS[i].screen;
        std::vector<Loaded> loads;
        for (; i < LOADS.size() && std::strcmp(LOADS[i].screen, screen) == 0; i++) {
            const LoadTime loadStart = Now();
            loads.push_back(Load(LOADS[i]));
            PrintTime(screen, Named(LOADS[i]), Since(loadStart));
        }
        PrintTime(screen, "the first frame", TimeFirstFrame(loads));
        PrintTime(screen, "the next frame", TimeFirstFrame(loads));
        if (std::strcmp(screen, "menu") == 0) {
            menu = loads;
        } else {
            for (const Loaded &loaded : loads) Unload(loaded);
        }
    }
    for (const Loaded &loaded : menu) Unload(loaded);

    // Each load on its own, again and again
    std::printf("each load on its own (median of %d):\n", REPEATS);
    std::array<LoadTime, LOADS.size()> medians = {};
    for (size_t i = 0; i < LOADS.size(); i++) {
        std::array<double, REPEATS> cpu = {};
        std::array<double, REPEATS> wall = {};
        std::array<double, REPEATS> pages = {};
        for (int r = 0; r < REPEATS; r++) {
            const LoadTime time = TimeLoad(LOADS[i]);
            cpu[r] = time.cpu;
            wall[r] = time.wall;
            pages[r] = static_cast<double>(time.pageFaults);
        }
        medians[i] = LoadTime{Median(cpu), Median(wall), static_cast<long>(Median(pages))};
        PrintTime(LOADS[i].screen, Named(LOADS[i]), medians[i]);
    }
    for (size_t i = 0; i < LOADS.size(); i++) {
        if (i > 0 && std::strcmp(LOADS[i].screen, LOADS[i - 1].screen) == 0) continue;
        LoadTime sum = {};
        for (size_t j = i; j < LOADS.size() && std::strcmp(LOADS[j].screen, LOADS[i].screen) == 0; j++) {
            sum.cpu += medians[j].cpu;
            sum.wall += medians[j].wall;
            sum.pageFaults += medians[j].pageFaults;
        }
        PrintTime(LOADS[i].screen, "all of the screen's loads", sum);
    }

    // De-Initialization
    CloseAudioDevice();
    CloseWindow();

    return 0;
}
