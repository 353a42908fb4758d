/*******************************************************************************************
 *
 *   Halvora - localised text
 *
 *   Every word a screen shows in the chosen language comes from one table, one row
 *   per text and one column per language, stored language-major.
 *
 ********************************************************************************************/

#pragma once

#include <array>

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
enum TextId {
    TEXT_TITLE = 0,
    TEXT_START_GAME,
    TEXT_AUTHOR_LINE,
    TEXT_EXIT_QUESTION,
    TEXT_LEVELS,
    // Rows 5 to 12 name settings, a character choice and a cutscene this game does
    // not have: the table keeps them in their places, no screen draws them, and
    // their letters still count among those the fonts must hold
    TEXT_RESOLUTION,
    TEXT_SOUND_VOLUME,
    TEXT_SFX_VOLUME,
    TEXT_THEME,
    TEXT_LANGUAGE,
    TEXT_BRIGHTNESS,
    TEXT_CHOOSE_CHARACTER,
    TEXT_SKIP_CUTSCENE,
    TEXT_BACK,
    TEXT_HOW_TO_PLAY,
    TEXT_INPUT_NOTICE,
    TEXT_KEYS,
    TEXT_JUMP,
    TEXT_LEFT,
    TEXT_DOWN,
    TEXT_RIGHT,
    TEXT_PAUSE,
    TEXT_SCORE,
    TEXT_LEVEL,
    TEXT_TIME_LEFT,
    TEXT_TIME_UP,
    TEXT_CREDITS,
    TEXT_CREATED_BY,
    TEXT_MUSIC_BY,
    TEXT_SFX_CREDIT,
};

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
inline constexpr int TEXT_ROWS = 30;
inline constexpr int LANGUAGE_COUNT = 2;

// Names the credits show outside the table. The author's name also ends the author
// line, and the sound-effects site stands in the credit row of both languages: as
// macros each is spelled here alone and pasted into those rows. The composer's name
// is a credit of its own, even while the same team holds both.
#define HALVORA_AUTHOR_NAME "Halvora Team"
#define HALVORA_SFX_SITE "Halvora SFX"
inline constexpr const char *AUTHOR_NAME = HALVORA_AUTHOR_NAME;
inline constexpr const char *COMPOSER_NAME = "Halvora Team";

// The author line: one string, which the rows of both languages point to
inline constexpr char AUTHOR_LINE[] = "2023 " HALVORA_AUTHOR_NAME;

inline constexpr std::array<const char *, TEXT_ROWS *LANGUAGE_COUNT> uiText = {
    // Estonian
    "Halvora",
    "Alusta mäng",
    AUTHOR_LINE,
    "Oled sa kindel, et tahad väljuda mängu ära? J/E?",
    "Tased",
    "Resolutsioon",
    "Helitugevus",
    "SFX tugevus",
    "Teema",
    "Keel",
    "Heledus",
    "Vali tegelane",
    "Vajuta S klõhvu, et jätkada vahele",
    "Tagasi",
    "Kuidas mängida mängu?",
    "Enne kui sa alustad mängima, sul on vaja klaviatuuril või juhtmed, et mängida arvutis.",
    "Klahvid:",
    "Hüppa",
    "Vasakule",
    "Alla",
    "Paremale",
    "Paus",
    "Punktid:",
    "Tase:",
    "Aeg jäänud: %.1f sekundid",
    "Aeg lõppes",
    "Krediidid",
    "Tehtud, kujundatud & programmeeritud:",
    "Muusika:",
    "Hääle effektid kasutatud " HALVORA_SFX_SITE " veebil",
    // English
    "Halvora",
    "Start Game",
    AUTHOR_LINE,
    "Are you sure you want to exit the game? J/E?",
    "Levels",
    "Resolution",
    "Sound volume",
    "SFX volume",
    "Theme",
    "Language",
    "Brightness",
    "Choose character",
    "Press S to skip the cutscene",
    "Back",
    "How to play the game?",
    "Before you play the game, you need keyboard or controller to play in computer.",
    "Keys:",
    "Jump",
    "Left",
    "Down",
    "Right",
    "Pause",
    "Score:",
    "Level:",
    "Time Remaining: %.1f seconds",
    "Time's up!",
    "Credits",
    "Created, designed & developed:",
    "Music:",
    "Sound effects used at " HALVORA_SFX_SITE,
};

inline constexpr std::array<const char *, LANGUAGE_COUNT> languageNames = {"Eesti", "English"};

// Every code point of the table above, both languages, the language names and the
// digits of the numbers written beside them: what a screen's font must hold.
inline constexpr int TEXT_CODEPOINT_LIMIT = 512;
inline constexpr std::array<bool, TEXT_CODEPOINT_LIMIT> TEXT_CODEPOINTS = [] {
    std::array<bool, TEXT_CODEPOINT_LIMIT> used = {};
    const auto add = [&used](const char *text) {
        for (const char *c = text; *c != '\0';) {
            const unsigned lead = static_cast<unsigned char>(*c++);
            const int length = lead < 0x80 ? 0 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : 3;
            unsigned codepoint = length == 0 ? lead : lead & (0x3f >> length);
            for (int i = 0; i < length; i++) codepoint = codepoint << 6 | (static_cast<unsigned char>(*c++) & 0x3f);
            // A code point past the limit stops the build here
            used.at(codepoint) = true;
        }
    };
    for (const char *text : uiText) add(text);
    for (const char *name : languageNames) add(name);
    add("0123456789");
    return used;
}();

//----------------------------------------------------------------------------------
// Global Variables Declaration
//----------------------------------------------------------------------------------
extern int currentLanguage; // 0 Estonian, 1 English; written only by the language screen
extern int menuGamepad;     // Gamepad index of the menu screens

//----------------------------------------------------------------------------------
// Module Functions Declaration
//----------------------------------------------------------------------------------
const char *UiText(TextId id);
