// Start-up, the main menu and shut-down, run as a whole program.

#include "raylib_double.h"

#include "program.h"
#include "record.h"
#include "text/text.h"
#include "version_label.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using program::FIRST_MENU_FRAME;

constexpr int CLICK_FRAME = FIRST_MENU_FRAME + 2;
constexpr const char *EXIT_ICON_FILE = "pilt/cross1.png";

//----------------------------------------------------------------------------------
// Click areas and their edges
//----------------------------------------------------------------------------------
// A click in the first menu frame and what it led to: the screens it opened, each left
// again with Escape; whether the exit confirmation asked, answered E to stay; whether
// the music was muted.
struct ClickEdge {
    Vector2 point;
    std::vector<std::string> opened = {};
    bool asks = false;
    bool mutes = false;
};

class ClickEdgeTest : public testing::TestWithParam<ClickEdge> {};

TEST_P(ClickEdgeTest, OnlyAClickInsideAnAreaActs)
{
    const ClickEdge &c = GetParam();
    fake::Script script = program::StartInEstonian();
    script.Click(CLICK_FRAME, c.point.x, c.point.y);
    if (c.asks) script.Key(CLICK_FRAME + 2, KEY_E);
    if (!c.opened.empty()) script.Key(CLICK_FRAME + 3, KEY_ESCAPE);
    program::Quit(script, CLICK_FRAME + 6);
    EXPECT_EQ(program::Run(script), 0);

    EXPECT_EQ(program::OpenedScreens(), c.opened);
    // Escape left the screen without asking; only the exit icon and the final Escape asked
    std::vector<int> questions = {CLICK_FRAME + 6};
    if (c.asks) questions.insert(questions.begin(), CLICK_FRAME + 1);
    EXPECT_EQ(program::QuestionFrames(), questions);
    EXPECT_EQ(fake::Calls("PauseMusicStream").size(), c.mutes ? 1u : 0u);
}

void PrintTo(const ClickEdge &edge, std::ostream *out)
{
    *out << "click at " << edge.point.x << ", " << edge.point.y;
}

std::string ClickName(const testing::TestParamInfo<ClickEdge> &info)
{
    return "x" + std::to_string(int(info.param.point.x)) + "_y" + std::to_string(int(info.param.point.y));
}

const ClickEdge SCREEN_AREA_EDGES[] = {
    // Start Game {350, 150, 600, 100}
    {.point = {350, 150}, .opened = {"game"}},
    {.point = {949, 249}, .opened = {"game"}},
    {.point = {950, 200}},
    {.point = {360, 250}},
    // Levels {350, 300, 600, 100}
    {.point = {360, 310}, .opened = {"levels"}},
    {.point = {949, 399}, .opened = {"levels"}},
    {.point = {600, 400}},
    {.point = {500, 300}, .opened = {"levels"}},
    {.point = {500, 299}},
    {.point = {350, 350}, .opened = {"levels"}},
    {.point = {349, 350}},
    // The help icon {0, 0, 50, 50}
    {.point = {10, 10}, .opened = {"help"}},
    {.point = {49, 49}, .opened = {"help"}},
    {.point = {50, 10}},
    {.point = {10, 50}},
    // Credits, in the 1280 x 720 window {1030, 645, 250, 75}
    {.point = {1040, 650}, .opened = {"credits"}},
    {.point = {1029, 700}},
    {.point = {1100, 645}, .opened = {"credits"}},
    {.point = {1100, 644}},
};
INSTANTIATE_TEST_SUITE_P(ScreenAreas, ClickEdgeTest, testing::ValuesIn(SCREEN_AREA_EDGES), ClickName);

// The 50 x 50 exit icon stands at {1230, 10}
const ClickEdge EXIT_ICON_EDGES[] = {
    {.point = {1230, 10}, .asks = true},
    {.point = {1279, 59}, .asks = true},
    {.point = {1229, 30}},
    {.point = {1250, 60}},
};
INSTANTIATE_TEST_SUITE_P(ExitIcon, ClickEdgeTest, testing::ValuesIn(EXIT_ICON_EDGES), ClickName);

// The 64 x 64 sound icon's click area in the 1280 x 720 window is the lower half of
// the icon's height: {1143.5, 681.19, 64, 32}. It lies inside the Credits area, so
// every click here opens the credits screen too.
const ClickEdge SOUND_ICON_EDGES[] = {
    {.point = {1150, 682}, .opened = {"credits"}, .mutes = true},
    {.point = {1150, 713}, .opened = {"credits"}, .mutes = true},
    {.point = {1144, 700}, .opened = {"credits"}, .mutes = true},
    {.point = {1207, 700}, .opened = {"credits"}, .mutes = true},
    {.point = {1150, 681}, .opened = {"credits"}},
    {.point = {1150, 714}, .opened = {"credits"}},
    {.point = {1143, 700}, .opened = {"credits"}},
    {.point = {1208, 700}, .opened = {"credits"}},
};
INSTANTIATE_TEST_SUITE_P(SoundIcon, ClickEdgeTest, testing::ValuesIn(SOUND_ICON_EDGES), ClickName);

struct InputOrderCase {
    const char *name;
    fake::Script script;
    std::vector<std::string> opened;
    std::vector<int> questionFrames;
};

TEST(MenuTest, InputStepChecksInItsOrder)
{
    // A screen opened by one check runs all its frames before the next check, which
    // then sees the input of the screen's last frame
    const int f = CLICK_FRAME;
    const std::vector<InputOrderCase> cases = {
        // The game is left with Escape while the exit icon is clicked: the exit-icon
        // request was read before the game opened, so nothing asks
        {"exit icon read before the screens",
         program::StartInEstonian().Click(f, 400, 200).Key(f + 3, KEY_ESCAPE).Click(f + 3, 1255, 35),
         {"game"},
         {f + 6}},
        // The gamepad's release in the help click's frame is gone once the help screen has run
        {"gamepad start after the help area",
         program::StartInEstonian()
             .Click(f, 10, 10)
             .HoldPad(f - 1, f - 1, GAMEPAD_BUTTON_RIGHT_FACE_DOWN)
             .Key(f + 3, KEY_ESCAPE),
         {"help"},
         {f + 6}},
    };
    for (InputOrderCase c : cases) {
        program::Quit(c.script, f + 6);
        EXPECT_EQ(program::Run(c.script), 0) << c.name;
        EXPECT_EQ(program::OpenedScreens(), c.opened) << c.name;
        EXPECT_EQ(program::QuestionFrames(), c.questionFrames) << c.name;
    }
}

TEST(MenuTest, GamepadBottomFaceButtonOpensTheGameOnRelease)
{
    fake::Script script = program::StartInEstonian();
    script.HoldPad(CLICK_FRAME, CLICK_FRAME + 5, GAMEPAD_BUTTON_RIGHT_FACE_DOWN).Key(CLICK_FRAME + 8, KEY_ESCAPE);
    program::Quit(script, CLICK_FRAME + 10);
    program::Run(script);
    ASSERT_EQ(program::OpenedScreens(), std::vector<std::string>{"game"});
    for (const fake::Call &call : fake::Calls("LoadPicturePartFromMemory"))
        if (call.text == "pilt/mangija.png") {
            EXPECT_EQ(call.frame, CLICK_FRAME + 6);
        }
}

TEST(MenuTest, CreditsAreaFollowsTheWindowSize)
{
    fake::Script script = program::StartInEstonian();
    script.Key(CLICK_FRAME, KEY_SPACE).Click(CLICK_FRAME + 2, 1680, 1010).Key(CLICK_FRAME + 4, KEY_ESCAPE);
    program::Quit(script, CLICK_FRAME + 6);
    program::Run(script);
    EXPECT_EQ(program::OpenedScreens(), std::vector<std::string>{"credits"});

    fake::Script windowed = program::StartInEstonian();
    windowed.Click(CLICK_FRAME, 1040, 1010);
    program::Quit(windowed, CLICK_FRAME + 2);
    program::Run(windowed);
    EXPECT_TRUE(program::OpenedScreens().empty());
}

struct ExitCase {
    const char *name;
    fake::Script script;
    int questionFrame;
};

TEST(MenuTest, EveryExitRequestGoesThroughTheConfirmation)
{
    const int f = CLICK_FRAME;
    const std::vector<ExitCase> cases = {
        {"Escape", program::StartInEstonian().Key(f, KEY_ESCAPE), f},
        {"close control", program::StartInEstonian().Close(f), f},
        {"gamepad left face released", program::StartInEstonian().HoldPad(f, f + 1, GAMEPAD_BUTTON_RIGHT_FACE_LEFT),
         f + 2},
        {"exit icon, in the next frame", program::StartInEstonian().Click(f, 1255, 35), f + 1},
    };
    for (ExitCase c : cases) {
        c.script.Key(c.questionFrame + 1, KEY_J);
        EXPECT_EQ(program::Run(c.script), 0) << c.name;
        EXPECT_EQ(program::QuestionFrames(), std::vector<int>{c.questionFrame}) << c.name;
        // J ends the program at once: the confirmation's frame is the last one presented
        EXPECT_EQ(fake::Frame(), c.questionFrame + 1) << c.name;
        EXPECT_EQ(fake::CallNames().back(), "CloseWindow") << c.name;
    }
}

TEST(MenuTest, EscapeOnLanguageScreenAsksInEstonianBeforeTheFirstMenuFrame)
{
    fake::Script script;
    script.Key(1, KEY_ESCAPE).Key(3, KEY_E);
    program::Quit(script, 6);
    program::Run(script);

    const std::vector<fake::Call> questions = fake::Calls("DrawText");
    int firstQuestion = -1;
    int firstMenuDraw = -1;
    const std::vector<fake::Call> &calls = fake::Calls();
    for (int i = 0; i < static_cast<int>(calls.size()); i++) {
        if (firstQuestion < 0 && calls[i].name == "DrawText" && calls[i].text == uiText[TEXT_EXIT_QUESTION])
            firstQuestion = i;
        if (firstMenuDraw < 0 && calls[i].name == "DrawTextEx" && calls[i].text == "Alusta mäng") firstMenuDraw = i;
    }
    ASSERT_GE(firstQuestion, 0);
    ASSERT_GE(firstMenuDraw, 0);
    EXPECT_LT(firstQuestion, firstMenuDraw);
    EXPECT_EQ(program::QuestionFrames(), (std::vector<int>{1, 6}));
}

TEST(MenuTest, StartUpOrderAndAssetsInTableOrder)
{
    fake::Script script = program::StartInEstonian();
    program::Quit(script, CLICK_FRAME);
    program::Run(script);

    const std::vector<fake::Call> &calls = fake::Calls();
    ASSERT_GE(calls.size(), 6u);
    // Quiet unless something is wrong, from the window's opening on
    EXPECT_EQ(calls[0].name, "SetTraceLogLevel");
    EXPECT_EQ(calls[0].args, std::vector<double>{LOG_WARNING});
    EXPECT_EQ(calls[1].name, "SetTraceLogCallback");
    EXPECT_EQ(calls[2].name, "InitWindow");
    EXPECT_EQ(calls[2].text, "Halvora");
    EXPECT_EQ(calls[2].args, (std::vector<double>{1280, 720}));
    EXPECT_EQ(calls[3].name, "IsWindowReady");
    EXPECT_EQ(calls[4].name, "SetWindowState");
    EXPECT_EQ(calls[4].args, std::vector<double>{FLAG_VSYNC_HINT});
    EXPECT_EQ(calls[5].name, "SetTargetFPS");
    EXPECT_EQ(calls[5].args, std::vector<double>{60});
    // The window's icon, 48 px in the pixel format raylib takes for it, released at once
    ASSERT_GE(calls.size(), 9u);
    ASSERT_EQ(calls[6].name, "LoadPicturePartFromMemory");
    ASSERT_EQ(calls[6].args.size(), 4u);
    EXPECT_EQ(calls[7].name, "SetWindowIcon");
    EXPECT_EQ(calls[7].args, (std::vector<double>{48, 48, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8}));
    EXPECT_EQ(calls[8].name, "UnloadImage");
    EXPECT_EQ(calls[8].args, std::vector<double>{calls[6].args[3]});

    std::vector<std::string> loads;
    for (const fake::Call &call : calls)
        if (call.name.rfind("Load", 0) == 0 || call.name == "ImageResize") {
            std::string entry = call.name + " " + call.text;
            if (call.name == "ImageResize")
                entry += std::to_string(int(call.args[1])) + "x" + std::to_string(int(call.args[2]));
            if (call.name == "LoadFontFromMemory")
                entry += " " + std::to_string(int(call.args[0])) + " " + std::to_string(int(call.args[2]));
            loads.push_back(entry);
        }
    const std::vector<std::string> expected = {
        "LoadPicturePartFromMemory ",
        // Each file read once: what is checked is what is decoded
        "LoadFileData sfx/ding.mp3",
        "LoadWaveFromMemory sfx/ding.mp3 .mp3",
        "LoadSoundFromWave ",
        "LoadFileData pilt/cross1.png",
        "LoadTexturePartFromMemory pilt/cross1.png",
        "LoadFileData pilt/help1.png",
        "LoadTexturePartFromMemory pilt/help1.png",
        "LoadFileData pilt/taust.png",
        "LoadTexturePartFromMemory pilt/taust.png",
        "LoadFileData fondid/MAIAN.TTF",
        "LoadFontFromMemory fondid/MAIAN.TTF 72 250",
        "LoadFileData fondid/CHILLER.TTF",
        "LoadFontFromMemory fondid/CHILLER.TTF 100 250",
        // The start of the music decoded first: a stream of no frames would never end a refill
        "LoadFileData muusika/esialgne.mp3",
        "LoadWaveFromMemory muusika/esialgne.mp3 .mp3",
        "LoadMusicStream muusika/esialgne.mp3",
        "LoadFileData pilt/taht.png",
        "LoadPicturePartFromMemory pilt/taht.png",
        "ImageResize 70x70",
        "LoadTextureFromImage ",
        "LoadFileData pilt/joon.png",
        "LoadPicturePartFromMemory pilt/joon.png",
        "ImageResize 275x24",
        "LoadTextureFromImage ",
        "LoadFileData pilt/suda.png",
        "LoadPicturePartFromMemory pilt/suda.png",
        "ImageResize 70x70",
        "LoadTextureFromImage ",
        "LoadFileData pilt/helijavaikne.png",
        "LoadPicturePartFromMemory pilt/helijavaikne.png",
        "LoadTextureFromImage ",
    };
    EXPECT_EQ(loads, expected);
}

TEST(MenuTest, ShutDownReleasesInOrderAndLeavesNothingLoaded)
{
    fake::Script script = program::StartInEstonian();
    program::Quit(script, CLICK_FRAME);
    program::Run(script);

    std::map<int, std::string> paths;
    for (const auto &[id, resource] : fake::Resources()) paths[id] = resource.path;
    std::vector<std::string> after;
    for (const fake::Call &call : fake::Calls()) {
        if (call.frame != fake::Frame()) continue;
        if (call.name.rfind("Unload", 0) == 0) after.push_back(call.name + " " + paths[static_cast<int>(call.args[0])]);
        if (call.name == "CloseAudioDevice" || call.name == "CloseWindow") after.push_back(call.name);
    }
    const std::vector<std::string> expected = {
        "UnloadFont fondid/MAIAN.TTF",
        "UnloadFont fondid/CHILLER.TTF",
        "UnloadMusicStream muusika/esialgne.mp3",
        "UnloadTexture pilt/cross1.png",
        "UnloadTexture pilt/taust.png",
        "UnloadTexture pilt/help1.png",
        "UnloadTexture pilt/helijavaikne.png",
        "UnloadTexture pilt/taht.png",
        "UnloadTexture pilt/joon.png",
        "UnloadTexture pilt/suda.png",
        "CloseAudioDevice",
        "CloseWindow",
    };
    EXPECT_EQ(after, expected);
    EXPECT_EQ(fake::Unreleased(), std::vector<std::string>{});
    EXPECT_EQ(fake::ReleasedTwice(), std::vector<std::string>{});
}

TEST(MenuTest, DrawsTheSixteenLayoutCallsInOrder)
{
    fake::Script script = program::StartInEstonian();
    program::Quit(script, CLICK_FRAME);
    program::Run(script);

    // Textures are recorded as file, x, y, width, height, tint; texts as font, x, y, size, spacing, colour
    const std::vector<std::string> expected = {
        "ClearBackground WHITE",
        "DrawTexture pilt/taust.png 0 0 1920 1080 WHITE",
        "DrawTexture pilt/taht.png 590 65 70 70 WHITE",
        "DrawTexture pilt/joon.png 650 120 275 24 WHITE",
        "DrawTexture pilt/suda.png 900 20 70 70 WHITE",
        "DrawRectangleRounded 350 150 600 100 1 0 WHITE",
        "DrawRectangleRounded 350 300 600 100 1 0 WHITE",
        "DrawTextEx Halvora fondid/CHILLER.TTF 400 45 100 10 BLACK",
        "DrawTextEx Alusta mäng fondid/MAIAN.TTF 475 160 72 2 BLACK",
        "DrawTextEx Tased fondid/MAIAN.TTF 550 315 72 2 BLACK",
        "DrawTextEx 2023 " HALVORA_AUTHOR_NAME " fondid/MAIAN.TTF 0 654.55 72 2 BLACK",
        "DrawTextEx " HALVORA_VERSION_LABEL " fondid/MAIAN.TTF 0 600 72 0 BLACK",
        "DrawRectangleRoundedLinesEx 350 150 600 100 1 0 10 BLACK",
        "DrawRectangleRoundedLinesEx 350 300 600 100 1 0 10 BLACK",
        "DrawTexture pilt/cross1.png 1230 10 50 50 WHITE",
        "DrawTexture pilt/help1.png 0 0 50 50 WHITE",
        "DrawTextEx Krediidid fondid/MAIAN.TTF 1030 645 72 0 BLACK",
    };
    EXPECT_EQ(record::DrawnIn(FIRST_MENU_FRAME), expected);
}

TEST(MenuTest, MissingFontsFallBackToTheDefaultFontAtItsOwnSize)
{
    fake::Setup setup;
    setup.missingFiles = {"fondid/MAIAN.TTF", "fondid/CHILLER.TTF", "pilt/taust.png"};
    fake::Script script = program::StartInEstonian();
    program::Quit(script, CLICK_FRAME);
    EXPECT_EQ(program::Run(script, setup), 0);
    for (const fake::Call &call : fake::Calls("DrawTextEx")) {
        EXPECT_EQ(call.args[0], fake::DEFAULT_FONT_TEXTURE) << call.text;
        EXPECT_EQ(call.args[3], fake::DEFAULT_FONT_SIZE) << call.text;
    }
    EXPECT_EQ(fake::Unreleased(), std::vector<std::string>{});
}

int MenuMusicId()
{
    return static_cast<int>(fake::Calls("LoadMusicStream").at(0).args.at(0));
}

TEST(MenuTest, MuteLatchGoesOneWayAndTheMusicIsStillUpdated)
{
    // The 64 x 64 sound icon's area is {1143.5, 681.2, 64, 32}; it lies inside the Credits
    // area too, so each click there also opens the credits screen, left again with Escape
    const int f = CLICK_FRAME;
    fake::Script script = program::StartInEstonian();
    script.Click(f, 1100, 690)
        .Key(f + 2, KEY_ESCAPE)
        .Click(f + 4, 1150, 690)
        .Key(f + 6, KEY_ESCAPE)
        .Click(f + 8, 1200, 700)
        .Key(f + 10, KEY_ESCAPE);
    program::Quit(script, f + 14);
    program::Run(script);

    const std::vector<fake::Call> pauses = fake::Calls("PauseMusicStream");
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].frame, f + 4);
    for (auto [frame, audible] : record::AudibleAtPresents(MenuMusicId())) {
        if (frame >= FIRST_MENU_FRAME) {
            EXPECT_EQ(audible, frame < f + 4) << frame;
        }
    }
    // Every menu frame (the one drawing the exit icon) still feeds the stream
    int menuFrames = 0;
    for (const fake::Call &call : fake::Calls("DrawTexture")) {
        if (record::FileOf(call.args[0]) != EXIT_ICON_FILE) continue;
        menuFrames++;
        EXPECT_EQ(record::CountCallsIn("UpdateMusicStream", call.frame), 1) << call.frame;
    }
    EXPECT_GE(menuFrames, 10);
    EXPECT_EQ(fake::MusicStream(MenuMusicId()).rewinds, 0);
}

TEST(MenuTest, MusicCarriesOnAfterAScreenReturns)
{
    const int f = CLICK_FRAME;
    fake::Script script = program::StartInEstonian();
    script.Click(f, 360, 310).Key(f + 5, KEY_ESCAPE);
    program::Quit(script, f + 8);
    program::Run(script);

    // Not fed while the levels screen runs, but never paused, stopped or rewound
    for (int frame = f + 1; frame <= f + 5; frame++) EXPECT_EQ(record::CountCallsIn("UpdateMusicStream", frame), 0);
    EXPECT_EQ(record::CountCallsIn("UpdateMusicStream", f + 6), 1);
    for (auto [frame, audible] : record::AudibleAtPresents(MenuMusicId())) {
        if (frame >= FIRST_MENU_FRAME && frame < f + 8) {
            EXPECT_TRUE(audible) << frame;
        }
    }
    EXPECT_TRUE(fake::Calls("PauseMusicStream").empty());
    EXPECT_TRUE(fake::Calls("StopMusicStream").empty());
    EXPECT_EQ(fake::MusicStream(MenuMusicId()).rewinds, 0);
}

TEST(MenuTest, AFullscreenMenuMovesTheLabelsThatFollowTheScreen)
{
    fake::Script script = program::StartInEstonian();
    script.Key(CLICK_FRAME, KEY_SPACE);
    program::Quit(script, CLICK_FRAME + 2);
    program::Run(script);

    for (const fake::Call &call : fake::Calls("DrawTextEx")) {
        if (call.frame != CLICK_FRAME) continue;
        if (call.text == "Krediidid") {
            EXPECT_EQ(call.args[1], 1670) << "credits x";
        }
        if (call.text == HALVORA_VERSION_LABEL) {
            EXPECT_FLOAT_EQ(call.args[2], 900) << "version y";
        }
        if (call.text == "Halvora") {
            EXPECT_EQ(call.args[1], 400) << "title x";
        }
    }
    for (const fake::Call &call : fake::Calls("DrawTexture"))
        if (call.frame == CLICK_FRAME && call.args[1] > 1000) {
            EXPECT_EQ(call.args[1], 1870) << "exit icon x";
        }
}

// Space and Escape in the same menu frame: the display mode switches first, so the
// exit confirmation opens already in fullscreen and centres its question there.
TEST(MenuTest, SpaceAndEscapeInOneFrameSwitchBeforeAsking)
{
    fake::Script script = program::StartInEstonian();
    script.Key(CLICK_FRAME, KEY_SPACE).Key(CLICK_FRAME, KEY_ESCAPE).Key(CLICK_FRAME + 1, KEY_J);
    ASSERT_EQ(program::Run(script), 0);
    ASSERT_EQ(fake::Calls("ToggleFullscreen").size(), 1u);
    const std::vector<fake::Call> question = fake::Calls("DrawText");
    ASSERT_FALSE(question.empty());
    EXPECT_EQ(question.back().text, uiText[TEXT_EXIT_QUESTION]);
    EXPECT_EQ(question.back().args, (std::vector<double>{480, 540, 30}));
}

// The exit icon hangs from a twelfth of the screen's height, in fullscreen as well.
TEST(MenuTest, ExitIconYFollowsTheFullscreenHeight)
{
    fake::Script script = program::StartInEstonian();
    script.Key(CLICK_FRAME, KEY_SPACE);
    program::Quit(script, CLICK_FRAME + 2);
    program::Run(script);
    int drawn = 0;
    for (const fake::Call &call : fake::Calls("DrawTexture")) {
        if (record::FileOf(call.args[0]) != EXIT_ICON_FILE) continue;
        EXPECT_EQ(call.args[2], call.frame < CLICK_FRAME ? 10 : 40) << "frame " << call.frame;
        drawn++;
    }
    EXPECT_GE(drawn, 3);
}

} // namespace
