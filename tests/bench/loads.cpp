/*******************************************************************************************
 *
 *   Halvora bench - what each screen's loads cost
 *
 *   Times every load the screens make before their first frame, through the game's own
 *   loading helpers and the real raylib, each one several times; prints the median
 *   process CPU time and wall time of each, and their sums for each screen. Run from the
 *   game's run-time tree, in a display.
 *
 ********************************************************************************************/

#include "resources/resources.h"

#include <raylib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
enum LoadKind { LOAD_FONT, LOAD_TEXTURE, LOAD_RESIZED, LOAD_IMAGE_TEXTURE, LOAD_MUSIC, LOAD_SOUND };

// Serves both as a reading of the two clocks, from Now, and as the span between two readings, from
// Since. Only spans are printed or summed; a bare reading has no meaning by itself.
struct LoadTime {
    double cpu; // ms of the process's CPU time
    double wall;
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
    {"menu", LOAD_TEXTURE, "pilt/taust.png", 0, 0},
    {"menu", LOAD_FONT, "fondid/MAIAN.TTF", 72, 0},
    {"menu", LOAD_FONT, "fondid/CHILLER.TTF", 100, 0},
    {"menu", LOAD_MUSIC, "muusika/esialgne.mp3", 0, 0},
    {"menu", LOAD_RESIZED, "pilt/taht.png", 70, 70},
    {"menu", LOAD_RESIZED, "pilt/joon.png", 275, 24},
    {"menu", LOAD_RESIZED, "pilt/suda.png", 70, 70},
    {"menu", LOAD_IMAGE_TEXTURE, "pilt/helijavaikne.png", 0, 0},
    {"levels", LOAD_TEXTURE, "pilt/tasetaust.png", 0, 0},
    {"levels", LOAD_FONT, "fondid/BRITANIC.TTF", 100, 0},
    {"help", LOAD_FONT, "fondid/GLECB.TTF", 72, 0},
    {"credits", LOAD_TEXTURE, "pilt/taust.png", 0, 0},
    {"credits", LOAD_FONT, "fondid/MAIAN.TTF", 72, 0},
    {"game", LOAD_RESIZED, "pilt/mangija.png", 32, 64},
    {"game", LOAD_RESIZED, "pilt/vaenlane.png", 32, 32},
    {"game", LOAD_RESIZED, "pilt/ring.png", 32, 32},
    {"game", LOAD_RESIZED, "pilt/ruut.png", 32, 32},
    {"game", LOAD_RESIZED, "pilt/platvorm.png", 100, 22},
    {"game", LOAD_RESIZED, "pilt/finislipp.png", 64, 128},
    {"game", LOAD_TEXTURE, "pilt/taust.png", 0, 0},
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
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    // Both clocks are brought to milliseconds: 2 s and 500000000 ns give 2000.0 + 500.0 = 2500.0.
    // The CPU clock covers the threads of the whole process, so a span of it can exceed the wall
    // time.
    return LoadTime{static_cast<double>(cpu.tv_sec) * 1000.0 + static_cast<double>(cpu.tv_nsec) / 1e6,
                    GetTime() * 1000.0};
}

static LoadTime Since(LoadTime start)
{
    const LoadTime now = Now();
    return LoadTime{now.cpu - start.cpu, now.wall - start.wall};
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

// Loads and releases once; what the load took
static LoadTime TimeLoad(const TimedLoad &load)
{
    const LoadTime start = Now();
    // Each case takes its span before it unloads, so the release stays out of the figure.
    // Unloading at once also lets the next repeat load from the file again.
    LoadTime loaded = start;
    switch (load.kind) {
    case LOAD_FONT: {
        const Font font = LoadScreenFont(load.file, load.width);
        loaded = Since(start);
        UnloadFont(font);
    } break;
    case LOAD_TEXTURE: {
        const Texture2D texture = LoadGameTexture(load.file);
        loaded = Since(start);
        UnloadTexture(texture);
    } break;
    case LOAD_RESIZED: {
        const Texture2D texture = LoadResizedTexture(load.file, load.width, load.height);
        loaded = Since(start);
        UnloadTexture(texture);
    } break;
    case LOAD_IMAGE_TEXTURE: {
        const Image image = LoadGameImage(load.file);
        const Texture2D texture = LoadTextureFromImage(image);
        // Freed inside the timed span: the decoded pixels are needed only until the texture is
        // made, so dropping them counts as part of this kind of load.
        UnloadImage(image);
        loaded = Since(start);
        UnloadTexture(texture);
    } break;
    case LOAD_MUSIC: {
        const Music music = LoadGameMusic(load.file);
        loaded = Since(start);
        UnloadMusicStream(music);
    } break;
    case LOAD_SOUND: {
        const Sound sound = LoadGameSound(load.file);
        loaded = Since(start);
        UnloadSound(sound);
    } break;
    }
    return loaded;
}

// One frame drawing a full-window picture; what it took to the present
static LoadTime TimeFrame(Texture2D picture)
{
    // The span includes EndDrawing, and with it the buffer swap. This program sets no target frame
    // rate, so raylib adds no wait of its own to the span.
    const LoadTime start = Now();
    BeginDrawing();
    ClearBackground(WHITE);
    DrawTexture(picture, 0, 0, WHITE);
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
    // Has to come before the first reading: GetTime counts from the window's set-up, and textures
    // and fonts need its graphics context.
    InitWindow(1280, 720, "Halvora bench: loads");
    // The audio device is opened once and timed once. Its row is printed under the language screen
    // but is not in LOADS, so that screen's sum leaves it out.
    const LoadTime start = Now();
    InitAudioDevice();
    const LoadTime audio = Since(start);
    std::printf("%-9s %-40s %8s %8s\n", "screen", "load", "cpu ms", "wall ms");
    std::printf("%-9s %-40s %8.1f %8.1f\n", "language", "InitAudioDevice", audio.cpu, audio.wall);

    // The renderer prepares itself on the first frame that draws a picture
    const Texture2D picture = LoadTexture("pilt/taust.png");
    const LoadTime firstFrame = TimeFrame(picture);
    // The same picture drawn again, so the difference between the two rows is what the first draw
    // costs beyond an ordinary frame.
    const LoadTime laterFrame = TimeFrame(picture);
    UnloadTexture(picture);
    std::printf("%-9s %-40s %8.1f %8.1f\n", "any", "first frame drawing pilt/taust.png", firstFrame.cpu,
                firstFrame.wall);
    std::printf("%-9s %-40s %8.1f %8.1f\n", "any", "the next frame", laterFrame.cpu, laterFrame.wall);

    // Each load, then each screen's sum
    std::array<LoadTime, LOADS.size()> medians = {};
    for (size_t i = 0; i < LOADS.size(); i++) {
        std::array<double, REPEATS> cpu = {};
        std::array<double, REPEATS> wall = {};
        for (int r = 0; r < REPEATS; r++) {
            const LoadTime time = TimeLoad(LOADS[i]);
            cpu[r] = time.cpu;
            wall[r] = time.wall;
        }
        // The two medians are taken apart from each other and may come from different repeats. The
        // index matches LOADS, which the sums below rely on.
        medians[i] = LoadTime{Median(cpu), Median(wall)};
        char what[64];
        std::snprintf(what, sizeof(what), "%s %d", LOADS[i].file, LOADS[i].width);
        // A row with a width shows it after the file, as in "pilt/joon.png 275"; a row with width
        // 0 shows the file alone.
        std::printf("%-9s %-40s %8.1f %8.1f\n", LOADS[i].screen, LOADS[i].width > 0 ? what : LOADS[i].file,
                    medians[i].cpu, medians[i].wall);
    }
    for (size_t i = 0; i < LOADS.size(); i++) {
        // Only the first row of a screen's run starts a sum. Row 1 starts the menu's and the inner
        // loop adds rows 1 to 10; rows 2 to 10 are then skipped here.
        if (i > 0 && std::strcmp(LOADS[i].screen, LOADS[i - 1].screen) == 0) continue;
        LoadTime sum = {};
        for (size_t j = i; j < LOADS.size() && std::strcmp(LOADS[j].screen, LOADS[i].screen) == 0; j++) {
            sum.cpu += medians[j].cpu;
            sum.wall += medians[j].wall;
        }
        std::printf("%-9s %-40s %8.1f %8.1f\n", LOADS[i].screen, "all of the screen's loads", sum.cpu, sum.wall);
    }

    // De-Initialization
    CloseAudioDevice();
    CloseWindow();

    return 0;
}
