// Start-up: what raylib may print, and what happens when no window can be opened.

#include "raylib_double.h"

#include "program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct DisplayCase {
    std::optional<std::string> wayland;
    std::optional<std::string> display;
    std::string message;
};

// Sets NAME to VALUE, or unsets it for no value
void SetOrUnset(const char *name, const std::optional<std::string> &value)
{
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

std::optional<std::string> Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(StartupTest, NoWindowEndsAtOnceWithOneLineNamingTheCause)
{
    const std::optional<std::string> wayland = Environment("WAYLAND_DISPLAY");
    const std::optional<std::string> display = Environment("DISPLAY");
    const std::string none = "halvora: cannot open a window: no display (neither WAYLAND_DISPLAY nor DISPLAY is set)\n";
    const std::vector<DisplayCase> cases = {
        {std::nullopt, std::nullopt, none},
        {"", "", none},
        {std::nullopt, ":7", "halvora: cannot open a window: cannot connect to display :7\n"},
        {"", ":7", "halvora: cannot open a window: cannot connect to display :7\n"},
        {"wayland-7", std::nullopt, "halvora: cannot open a window: cannot connect to Wayland display wayland-7\n"},
        {"wayland-7", ":7",
         "halvora: cannot open a window: cannot connect to Wayland display wayland-7 nor to display :7\n"},
    };
    for (const DisplayCase &c : cases) {
        SetOrUnset("WAYLAND_DISPLAY", c.wayland);
        SetOrUnset("DISPLAY", c.display);
        fake::Setup setup;
        setup.noDisplay = true;
        testing::internal::CaptureStderr();
        const int status = program::Run(fake::Script{}, setup);
        const std::string printed = testing::internal::GetCapturedStderr();

        EXPECT_EQ(status, 1);
        EXPECT_EQ(printed, c.message);
        // Nothing loaded, no sound device, no frame drawn without a context
        EXPECT_EQ(fake::CallNames(),
                  (std::vector<std::string>{"SetTraceLogLevel", "SetTraceLogCallback", "InitWindow", "IsWindowReady"}));
    }
    SetOrUnset("WAYLAND_DISPLAY", wayland);
    SetOrUnset("DISPLAY", display);
}

// The mapping texts the program gave raylib, in order
std::vector<std::string> MappingsGiven(const std::vector<std::string> &names)
{
    std::vector<std::string> texts;
    for (const fake::Call &call : fake::Calls("SetGamepadMappings")) texts.push_back(call.text);
    EXPECT_LT(std::find(names.begin(), names.end(), "InitWindow"),
              std::find(names.begin(), names.end(), "SetGamepadMappings"))
        << "pads are mapped only once GLFW runs";
    return texts;
}

TEST(StartupTest, PadsAreMappedBySdlsDatabaseThenByTheLinesSdlGamesAreGiven)
{
    const std::optional<std::string> original = Environment("SDL_GAMECONTROLLERCONFIG");
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    fake::Script script = program::StartInEstonian();
    program::Quit(script, program::FIRST_MENU_FRAME);
    program::Run(script);
    std::vector<std::string> given = MappingsGiven(fake::CallNames());
    ASSERT_EQ(given.size(), 1u);
    const std::string database = given[0];
    // The Steam Deck's own controls, which GLFW's table lacks
    EXPECT_NE(database.find("03000000de2800000512000011010000,Steam Deck,a:b3,b:b4,"), std::string::npos);
    // A Nintendo pad by the place of its buttons: A is the bottom button, b0 on hid-nintendo
    EXPECT_NE(database.find("030000007e0500000920000011810000,Nintendo Switch Pro Controller,a:b0,b:b1,"),
              std::string::npos);
    EXPECT_EQ(database.find("030000007e0500000920000011810000,Nintendo Switch Pro Controller,a:b1,b:b0,"),
              std::string::npos);
    // Only Linux lines: the Windows lines of a PlayStation 4 pad end in "7701"
    EXPECT_EQ(database.find("030000004c050000c405000000007701"), std::string::npos);

    const std::string ownLine = "03000000c82d00000360000011010000,8BitDo Pro 2,a:b1,b:b0,x:b4,y:b3,start:b11,";
    setenv("SDL_GAMECONTROLLERCONFIG", ownLine.c_str(), 1);
    program::Run(script);
    given = MappingsGiven(fake::CallNames());
    EXPECT_EQ(given, (std::vector<std::string>{database, ownLine})) << "the player's lines come last, so they win";

    SetOrUnset("SDL_GAMECONTROLLERCONFIG", original);
}

// What the program's raylib logger prints for one message, as raylib hands it over
std::string Printed(TraceLogCallback logger, int logLevel, const char *text, ...)
{
    // The logger takes a va_list, as vprintf does, so the variadic arguments are packed here and
    // released once it has returned.
    va_list args;
    va_start(args, text);
    testing::internal::CaptureStdout();
    logger(logLevel, text, args);
    va_end(args);
    return testing::internal::GetCapturedStdout();
}

// argument goes to the logger even when it is null, so a row with nullptr must have no conversion
// in its text; formatting ignores a surplus argument.
struct LogCase {
    int logLevel;
    const char *text;
    const char *argument;
    std::string printed;
};

TEST(StartupTest, RaylibWarningsShowAsRaylibPrintsThemButNotAFontsMissingCodePoints)
{
    fake::Script script = program::StartInEstonian();
    program::Quit(script, program::FIRST_MENU_FRAME);
    program::Run(script);
    const TraceLogCallback logger = fake::LogCallback();
    ASSERT_NE(logger, nullptr);

    // Every font lacks some of the code points it is asked for: that is expected
    EXPECT_EQ(Printed(logger, LOG_WARNING, "FONT: Requested codepoints glyphs found: [%i/%i]", 217, 250), "");
    const std::vector<LogCase> cases = {
        {LOG_WARNING, "FONT: Failed to process TTF font data", nullptr,
         "WARNING: FONT: Failed to process TTF font data\n"},
        {LOG_WARNING, "FILEIO: [%s] Failed to open file", "fondid/MAIAN.TTF",
         "WARNING: FILEIO: [fondid/MAIAN.TTF] Failed to open file\n"},
        {LOG_ERROR, "AUDIO: Failed to initialize playback device", nullptr,
         "ERROR: AUDIO: Failed to initialize playback device\n"},
        {LOG_WARNING, "SOUND: Failed to create buffer", nullptr, "WARNING: SOUND: Failed to create buffer\n"},
    };
    for (const LogCase &c : cases) EXPECT_EQ(Printed(logger, c.logLevel, c.text, c.argument), c.printed) << c.text;
}

TEST(StartupTest, NoSoundIsOneLineAndTheGamePlaysOn)
{
    fake::Setup setup;
    setup.noSound = true;
    fake::Script script = program::StartInEstonian();
    program::Quit(script, program::FIRST_MENU_FRAME + 2);
    testing::internal::CaptureStderr();
    const int status = program::Run(script, setup);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "halvora: no sound: no sound server or sound card answered\n");
    EXPECT_EQ(status, 0);
    const TraceLogCallback logger = fake::LogCallback();
    ASSERT_NE(logger, nullptr);
    // Each sound and stream raylib cannot play warns: the one line has said it
    EXPECT_EQ(Printed(logger, LOG_WARNING, "SOUND: Failed to create buffer"), "");
    EXPECT_EQ(Printed(logger, LOG_WARNING, "STREAM: Failed to create buffer"), "");
    // A damaged file still shows
    EXPECT_EQ(Printed(logger, LOG_WARNING, "WAVE: Failed to load wave data"),
              "WARNING: WAVE: Failed to load wave data\n");
}

} // namespace
