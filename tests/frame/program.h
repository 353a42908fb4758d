// Helpers for tests that run the whole program against the raylib double.

#pragma once

#include "raylib_double.h"

#include "game/game.h"
#include "main/menu.h"
#include "text/text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace program {

// The language screen's Enter in frame 1 picks Estonian; the main menu's first frame is frame 2.
inline constexpr int FIRST_MENU_FRAME = 2;

// Escape in a menu frame opens the exit confirmation; J in the next frame answers it.
inline fake::Script &Quit(fake::Script &script, int frame)
{
    return script.Key(frame, KEY_ESCAPE).Key(frame + 1, KEY_J);
}

inline fake::Script StartInEstonian()
{
    fake::Script script;
    script.Key(1, KEY_ENTER);
    return script;
}

inline int Run(const fake::Script &script, const fake::Setup &setup = fake::Setup{})
{
    currentLanguage = 0;
    fake::Reset(setup, script);
    return HalvoraMain();
}

// The frames in which the exit confirmation opened.
inline std::vector<int> QuestionFrames()
{
    std::vector<int> frames;
    int last = -2;
    for (const fake::Call &call : fake::Calls("DrawText")) {
        if (call.text != uiText[TEXT_EXIT_QUESTION] && call.text != uiText[TEXT_ROWS + TEXT_EXIT_QUESTION]) continue;
        if (call.frame != last + 1) frames.push_back(call.frame);
        last = call.frame;
    }
    return frames;
}

// raylib's named colours by their values, so a wrong colour reads as what it is
inline std::string ColorName(Color color)
{
    struct Named {
        const char *name;
        int r, g, b, a;
    };
    static const Named NAMED[] = {
        {"WHITE", 255, 255, 255, 255},  {"BLACK", 0, 0, 0, 255},      {"ORANGE", 255, 161, 0, 255},
        {"YELLOW", 253, 249, 0, 255},   {"GREEN", 0, 228, 48, 255},   {"LIME", 0, 158, 47, 255},
        {"DARKGREEN", 0, 117, 44, 255}, {"BROWN", 127, 106, 79, 255}, {"DARKBROWN", 76, 63, 47, 255},
        {"MAROON", 190, 33, 55, 255},   {"RED", 230, 41, 55, 255},    {"LIGHTGRAY", 200, 200, 200, 255},
    };
    for (const Named &named : NAMED)
        if (color.r == named.r && color.g == named.g && color.b == named.b && color.a == named.a) return named.name;
    return "rgba(" + std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
           std::to_string(color.a) + ")";
}

// A drawing call as "name text args colours", with texture and font ids replaced by their file names.
inline std::string Describe(const fake::Call &call)
{
    std::string entry = call.name;
    if (!call.text.empty()) entry += " " + call.text;
    for (size_t i = 0; i < call.args.size(); i++) {
        const double arg = call.args[i];
        const auto resource = fake::Resources().find(static_cast<int>(arg));
        const bool fileArg =
            i == 0 && (call.name == "DrawTexture" || call.name == "DrawTextureV" || call.name == "DrawTextEx");
        if (fileArg && resource != fake::Resources().end()) {
            entry += " " + resource->second.path;
        } else if (fileArg && arg == fake::DEFAULT_FONT_TEXTURE) {
            entry += " default-font";
        } else {
            // One decimal, the way a layout table writes its numbers
            char number[32];
            std::snprintf(number, sizeof(number), " %.1f", arg);
            std::string text = number;
            if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
            entry += text;
        }
    }
    for (const Color &color : call.colors) entry += " " + ColorName(color);
    return entry;
}

// Which screens the menu opened, in order, told apart by a file each one loads.
// The menu loads the credits screen's font too, but only once, before its loop.
inline std::vector<std::string> OpenedScreens()
{
    std::vector<std::string> screens;
    bool menuFont = true;
    for (const fake::Call &call : fake::Calls()) {
        if (call.name == "LoadImage" && call.text == "pilt/mangija.png") screens.push_back("game");
        if (call.name == "LoadTexture" && call.text == "pilt/tasetaust.png") screens.push_back("levels");
        if (call.name == "LoadFontFromMemory" && call.text == "fondid/GLECB.TTF") screens.push_back("help");
        if (call.name == "LoadFontFromMemory" && call.text == "fondid/MAIAN.TTF") {
            if (!menuFont) screens.push_back("credits");
            menuFont = false;
        }
    }
    return screens;
}

inline int CountCalls(const std::string &name, int frame)
{
    const std::vector<fake::Call> calls = fake::Calls(name);
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [frame](const fake::Call &call) { return call.frame == frame; }));
}

} // namespace program
