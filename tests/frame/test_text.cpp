// The localised text table.

#include "text/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class TextTest : public testing::Test {
  protected:
    void TearDown() override { currentLanguage = 0; }
};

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
