// Switching between the window and fullscreen.

#include "raylib_double.h"

#include "main/menu.h"
#include "program.h"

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

TEST(DisplayModeTest, EntersAtTheMonitorSizeAndLeavesToTheGivenSize)
{
    fake::Setup setup;
    setup.monitorWidth = 2560;
    setup.monitorHeight = 1440;
    setup.currentMonitor = 1;
    fake::Reset(setup);

    SwitchDisplayMode(1280, 720);
    EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"size 2560x1440", "toggle"}));
    EXPECT_TRUE(IsWindowFullscreen());

    SwitchDisplayMode(1280, 720);
    EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"size 2560x1440", "toggle", "toggle", "size 1280x720"}));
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
    EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"size 1920x1080", "toggle", "toggle", "size 1280x720"}));
    // The switch comes first in its frame, before the menu draws
    for (const fake::Call &call : fake::Calls("ToggleFullscreen")) EXPECT_FALSE(call.drawingOpen);
}

} // namespace
