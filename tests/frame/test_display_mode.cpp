// Switching between the window and fullscreen.

#include "raylib_double.h"

#include "main/menu.h"
#include "program.h"
#include "record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> WindowCalls()
{
    std::vector<std::string> calls;
    for (const fake::Call &call : fake::Calls()) {
        if (call.name == "ToggleFullscreen") calls.push_back("toggle");
        if (call.name == "SetWindowSize")
            calls.push_back("size " + std::to_string(int(call.args[0])) + "x" + std::to_string(int(call.args[1])));
    }
    return calls;
}

TEST(DisplayModeTest, EntersWithoutResizingAndLeavesToTheGivenSize)
{
    fake::Setup setup;
    setup.monitorWidth = 2560;
    setup.monitorHeight = 1440;
    setup.currentMonitor = 1;
    fake::Reset(setup);

    SwitchDisplayMode(1280, 720);
    EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"toggle"}));
    EXPECT_TRUE(IsWindowFullscreen());
    EXPECT_EQ(GetScreenWidth(), 2560);
    EXPECT_EQ(GetScreenHeight(), 1440);

    SwitchDisplayMode(1280, 720);
    EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"toggle", "toggle", "size 1280x720"}));
    EXPECT_FALSE(IsWindowFullscreen());
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_EQ(GetScreenHeight(), 720);
}

TEST(DisplayModeTest, SpaceTwiceInTheMenuReturnsToTheWindow)
{
    fake::Script script = program::StartInEstonian();
    // Held over three frames, Space still switches once
    script.HoldKey(program::FIRST_MENU_FRAME + 1, program::FIRST_MENU_FRAME + 3, KEY_SPACE)
        .Key(program::FIRST_MENU_FRAME + 5, KEY_SPACE);
    program::Quit(script, program::FIRST_MENU_FRAME + 7);
    program::Run(script);
    EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"toggle", "toggle", "size 1280x720"}));
    // The switch comes first in its frame, before the menu draws
    for (const fake::Call &call : fake::Calls("ToggleFullscreen")) EXPECT_FALSE(call.drawingOpen);
}

struct MonitorCase {
    int width;
    int height;
};

TEST(DisplayModeTest, ExitAndSoundIconAreasFollowTheScreenBothWays)
{
    // The exit icon is drawn at (W - 50, H / 12 - 50); the sound icon's 64 x 32 area at
    // (W / 1.06 - 64, H / 1.01 - 32 / 1.01), inside the Credits area, so that click also
    // opens the credits screen, left again with Escape
    constexpr MonitorCase MONITORS[] = {{1366, 768}, {1920, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160}};
    const int f = program::FIRST_MENU_FRAME + 2;
    for (const MonitorCase monitor : MONITORS) {
        fake::Setup setup;
        setup.monitorWidth = monitor.width;
        setup.monitorHeight = monitor.height;
        const float exitX = monitor.width - 25.0f;
        const float exitY = monitor.height / 12 - 25.0f;
        const float soundX = monitor.width / 1.06f - 32.0f;
        const float soundY = monitor.height / 1.01f - 32.0f / 1.01f + 16.0f;
        fake::Script script = program::StartInEstonian();
        script.Key(f, KEY_SPACE)
            .Click(f + 2, exitX, exitY)
            .Key(f + 4, KEY_E)
            .Click(f + 6, soundX, soundY)
            .Key(f + 8, KEY_ESCAPE)
            .Key(f + 10, KEY_SPACE)
            .Click(f + 12, 1255, 35)
            .Key(f + 14, KEY_E);
        program::Quit(script, f + 16);
        program::Run(script, setup);

        const std::string size = std::to_string(monitor.width) + "x" + std::to_string(monitor.height);
        EXPECT_EQ(program::QuestionFrames(), (std::vector<int>{f + 3, f + 13, f + 16})) << size;
        const std::vector<fake::Call> pauses = fake::Calls("PauseMusicStream");
        ASSERT_EQ(pauses.size(), 1u) << size;
        EXPECT_EQ(pauses[0].frame, f + 6) << size;
        // The click aimed at the middle of the exit icon as the fullscreen menu drew it
        for (const fake::Call &call : fake::Calls("DrawTexture"))
            if (call.frame == f + 2 && record::FileOf(call.args[0]) == "pilt/cross1.png") {
                EXPECT_EQ(call.args[1], exitX - 25.0f) << size;
                EXPECT_EQ(call.args[2], exitY - 25.0f) << size;
            }
    }
}

} // namespace
