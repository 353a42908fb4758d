// The localised text table.

#include "text/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Read before any test runs: a player who closes the language screen keeps this one
const int startLanguage = currentLanguage;

// Every row in both languages, written out rather than read back from the table
struct Row {
    TextId id;
    const char *estonian;
    const char *english;
};

const Row ROWS[] = {
    {TEXT_TITLE, "Halvora", "Halvora"},
    {TEXT_START_GAME, "Alusta mäng", "Start Game"},
    {TEXT_AUTHOR_LINE, "2023 " HALVORA_AUTHOR_NAME, "2023 " HALVORA_AUTHOR_NAME},
    {TEXT_EXIT_QUESTION, "Oled sa kindel, et tahad väljuda mängu ära? J/E?",
     "Are you sure you want to exit the game? J/E?"},
    {TEXT_LEVELS, "Tased", "Levels"},
    {TEXT_RESOLUTION, "Resolutsioon", "Resolution"},
    {TEXT_SOUND_VOLUME, "Helitugevus", "Sound volume"},
    {TEXT_SFX_VOLUME, "SFX tugevus", "SFX volume"},
    {TEXT_THEME, "Teema", "Theme"},
    {TEXT_LANGUAGE, "Keel", "Language"},
    {TEXT_BRIGHTNESS, "Heledus", "Brightness"},
    {TEXT_CHOOSE_CHARACTER, "Vali tegelane", "Choose character"},
    {TEXT_SKIP_CUTSCENE, "Vajuta S klõhvu, et jätkada vahele", "Press S to skip the cutscene"},
    {TEXT_BACK, "Tagasi", "Back"},
    {TEXT_HOW_TO_PLAY, "Kuidas mängida mängu?", "How to play the game?"},
    {TEXT_INPUT_NOTICE, "Enne kui sa alustad mängima, sul on vaja klaviatuuril või juhtmed, et mängida arvutis.",
     "Before you play the game, you need keyboard or controller to play in computer."},
    {TEXT_KEYS, "Klahvid:", "Keys:"},
    {TEXT_JUMP, "Hüppa", "Jump"},
    {TEXT_LEFT, "Vasakule", "Left"},
    {TEXT_DOWN, "Alla", "Down"},
    {TEXT_RIGHT, "Paremale", "Right"},
    {TEXT_PAUSE, "Paus", "Pause"},
    {TEXT_SCORE, "Punktid:", "Score:"},
    {TEXT_LEVEL, "Tase:", "Level:"},
    {TEXT_TIME_LEFT, "Aeg jäänud: %.1f sekundid", "Time Remaining: %.1f seconds"},
    {TEXT_TIME_UP, "Aeg lõppes", "Time's up!"},
    {TEXT_CREDITS, "Krediidid", "Credits"},
    {TEXT_CREATED_BY, "Tehtud, kujundatud & programmeeritud:", "Created, designed & developed:"},
    {TEXT_MUSIC_BY, "Muusika:", "Music:"},
    {TEXT_SFX_CREDIT, "Hääle effektid kasutatud " HALVORA_SFX_SITE " veebil",
     "Sound effects used at " HALVORA_SFX_SITE},
};

class TextTest : public testing::Test {
  protected:
    void TearDown() override { currentLanguage = 0; }
};

TEST_F(TextTest, EstonianIsInForceBeforeAnyChoice)
{
    EXPECT_EQ(startLanguage, 0);
}

TEST_F(TextTest, EveryRowInBothLanguages)
{
    ASSERT_EQ(std::size(ROWS), static_cast<size_t>(TEXT_ROWS));
    for (int i = 0; i < TEXT_ROWS; i++) {
        const Row &row = ROWS[i];
        ASSERT_EQ(row.id, i);
        currentLanguage = 0;
        EXPECT_STREQ(UiText(row.id), row.estonian) << "row " << i;
        currentLanguage = 1;
        EXPECT_STREQ(UiText(row.id), row.english) << "row " << i;
    }
}

TEST_F(TextTest, RowsFollowTheChosenLanguage)
{
    currentLanguage = 0;
    EXPECT_STREQ(UiText(TEXT_START_GAME), "Alusta mäng");
    EXPECT_STREQ(UiText(TEXT_SFX_CREDIT), "Hääle effektid kasutatud " HALVORA_SFX_SITE " veebil");
    currentLanguage = 1;
    EXPECT_STREQ(UiText(TEXT_START_GAME), "Start Game");
    EXPECT_STREQ(UiText(TEXT_TIME_UP), "Time's up!");
    EXPECT_STREQ(UiText(TEXT_SFX_CREDIT), "Sound effects used at " HALVORA_SFX_SITE);
}

TEST_F(TextTest, EstonianLettersAreTwoByteUtf8)
{
    currentLanguage = 0;
    EXPECT_EQ(std::strlen(UiText(TEXT_START_GAME)), 12u);
    EXPECT_EQ(std::string(UiText(TEXT_JUMP)), "H\xC3\xBCppa");
    EXPECT_EQ(std::string(UiText(TEXT_TIME_UP)), "Aeg l\xC3\xB5ppes");
}

TEST_F(TextTest, AuthorLineIsTheSameStringInBothLanguagesAndEndsWithTheAuthor)
{
    EXPECT_EQ(uiText[TEXT_AUTHOR_LINE], uiText[TEXT_ROWS + TEXT_AUTHOR_LINE]);
    EXPECT_EQ(std::string(uiText[TEXT_AUTHOR_LINE]), std::string("2023 ") + AUTHOR_NAME);
}

TEST_F(TextTest, TimeLeftRowTakesOneDecimal)
{
    char line[128];
    for (int language = 0; language < LANGUAGE_COUNT; language++) {
        currentLanguage = language;
        std::snprintf(line, sizeof(line), UiText(TEXT_TIME_LEFT), 12.34);
        EXPECT_NE(std::string(line).find("12.3 "), std::string::npos) << line;
        std::snprintf(line, sizeof(line), UiText(TEXT_TIME_LEFT), 5.0);
        EXPECT_NE(std::string(line).find(" 5.0 "), std::string::npos) << line;
    }
}

TEST_F(TextTest, NoRowHoldsALineBreak)
{
    for (const char *row : uiText) EXPECT_EQ(std::strchr(row, '\n'), nullptr) << row;
}

} // namespace
