// Start-up when no window can be opened.

#include "raylib_double.h"

#include "program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct DisplayCase {
    std::optional<std::string> display;
    std::string message;
};

TEST(StartupTest, NoWindowEndsAtOnceWithOneLineNamingTheCause)
{
    const char *saved = std::getenv("DISPLAY");
    const std::optional<std::string> original = saved ? std::optional<std::string>(saved) : std::nullopt;
    const std::vector<DisplayCase> cases = {
        {std::nullopt, "halvora: cannot open a window: no display (DISPLAY is not set)\n"},
        {"", "halvora: cannot open a window: no display (DISPLAY is not set)\n"},
        {":7", "halvora: cannot open a window: cannot connect to display :7\n"},
    };
    for (const DisplayCase &c : cases) {
        if (c.display) {
            setenv("DISPLAY", c.display->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        fake::Setup setup;
        setup.noDisplay = true;
        testing::internal::CaptureStderr();
        const int status = program::Run(fake::Script{}, setup);
        const std::string printed = testing::internal::GetCapturedStderr();

        EXPECT_EQ(status, 1);
        EXPECT_EQ(printed, c.message);
        // Nothing loaded, no sound device, no frame drawn without a context
        EXPECT_EQ(fake::CallNames(), (std::vector<std::string>{"SetTraceLogLevel", "InitWindow", "IsWindowReady"}));
    }
    if (original) {
        setenv("DISPLAY", original->c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

} // namespace
