// Helpers for tests that run the whole program against the raylib double. Reading
// what it recorded, call by call and frame by frame, is record.h's.

#pragma once

#include "raylib_double.h"

#include "game/game.h"
#include "main/menu.h"
#include "text/text.h"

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

// Which screens the menu opened, in order, told apart by a file each one loads.
// The menu loads the credits screen's font too, but only once, before its loop.
inline std::vector<std::string> OpenedScreens()
{
    std::vector<std::string> screens;
    bool menuFont = true;
    for (const fake::Call &call : fake::Calls()) {
        if (call.name == "LoadPicturePartFromMemory" && call.text == "pilt/mangija.png") screens.push_back("game");
        if (call.name == "LoadTexturePartFromMemory" && call.text == "pilt/tasetaust.png") screens.push_back("levels");
        if (call.name == "LoadFontFromMemory" && call.text == "fondid/GLECB.TTF") screens.push_back("help");
        if (call.name == "LoadFontFromMemory" && call.text == "fondid/MAIAN.TTF") {
            if (!menuFont) screens.push_back("credits");
            menuFont = false;
        }
    }
    return screens;
}

} // namespace program
