// The localised text table: rules every row keeps, and a few rows a player sees,
// written out.

#include "text/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Read before any test runs: a player who closes the language screen keeps this one
const int startLanguage = currentLanguage;

const char *LANGUAGES[LANGUAGE_COUNT] = {"Estonian", "English"};

// A row's text; a row missing from the table reads as empty
std::string Row(int language, int id)
{
    const char *row = uiText[static_cast<size_t>(language * TEXT_ROWS + id)];
    return row == nullptr ? "" : row;
}

// The printf conversions of a row, in order, such as "%.1f"; "%%" is none. A '%' that
// no conversion letter ends counts with the rest of the row, so it matches nothing.
std::vector<std::string> Conversions(const std::string &row)
{
    std::vector<std::string> found;
    for (size_t at = row.find('%'); at != std::string::npos; at = row.find('%', at)) {
        if (row.compare(at, 2, "%%") == 0) {
            at += 2;
            continue;
        }
        const size_t end = row.find_first_of("diouxXfFeEgGaAcspn", at + 1);
        found.push_back(row.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return found;
}

class TextTest : public testing::Test {
  protected:
    void TearDown() override { currentLanguage = 0; }
};

TEST_F(TextTest, EstonianIsInForceBeforeAnyChoice)
{
    EXPECT_EQ(startLanguage, 0);
}

//----------------------------------------------------------------------------------
// Rules every row keeps
//----------------------------------------------------------------------------------
TEST_F(TextTest, EveryRowHasTextInBothLanguages)
{
    // One enumerator per row: a row left out of the table leaves the last entry empty
    ASSERT_EQ(TEXT_SFX_CREDIT + 1, TEXT_ROWS);
    for (int language = 0; language < LANGUAGE_COUNT; language++)
        for (int id = 0; id < TEXT_ROWS; id++) EXPECT_NE(Row(language, id), "") << LANGUAGES[language] << " row " << id;
}

TEST_F(TextTest, EveryRowHasTheSameConversionsInBothLanguages)
{
    for (int id = 0; id < TEXT_ROWS; id++)
        EXPECT_EQ(Conversions(Row(0, id)), Conversions(Row(1, id)))
            << "row " << id << ": \"" << Row(0, id) << "\" and \"" << Row(1, id) << "\"";
    // The game fills the time row with one number of seconds, shown to one decimal
    for (int language = 0; language < LANGUAGE_COUNT; language++)
        EXPECT_EQ(Conversions(Row(language, TEXT_TIME_LEFT)), std::vector<std::string>{"%.1f"}) << LANGUAGES[language];
}

TEST_F(TextTest, OnlyTheTitleAndTheAuthorLineAreTheSameInBothLanguages)
{
    for (int id = 0; id < TEXT_ROWS; id++) {
        const bool same = id == TEXT_TITLE || id == TEXT_AUTHOR_LINE;
        EXPECT_EQ(Row(0, id) == Row(1, id), same) << "row " << id << ": \"" << Row(0, id) << "\"";
    }
}

TEST_F(TextTest, AuthorLineIsOneConstantForBothLanguagesAndEndsWithTheAuthor)
{
    // The rows hold the constant itself, not a copy of its text
    for (int language = 0; language < LANGUAGE_COUNT; language++)
        EXPECT_EQ(static_cast<const void *>(uiText[static_cast<size_t>(language * TEXT_ROWS + TEXT_AUTHOR_LINE)]),
                  static_cast<const void *>(AUTHOR_LINE))
            << LANGUAGES[language];
    EXPECT_EQ(std::string(AUTHOR_LINE), std::string("2023 ") + AUTHOR_NAME);
}

TEST_F(TextTest, ExitQuestionNamesTheAnswerKeysInBothLanguages)
{
    // The exit confirmation reads J and E whatever the language
    for (int language = 0; language < LANGUAGE_COUNT; language++) {
        const std::string question = Row(language, TEXT_EXIT_QUESTION);
        ASSERT_GE(question.size(), 4u) << LANGUAGES[language];
        EXPECT_EQ(question.substr(question.size() - 4), "J/E?") << LANGUAGES[language];
    }
}

TEST_F(TextTest, OnlyEstonianRowsUseLettersBeyondAsciiAndOnlyTheirThree)
{
    struct Letter {
        const char *bytes;
        std::vector<int> rows;
    };
    const Letter letters[] = {
        {"\xC3\xA4", {1, 3, 12, 14, 15, 24, 29}}, // ä
        {"\xC3\xB5", {12, 15, 25}},               // õ
        {"\xC3\xBC", {17}},                       // ü
    };
    for (const Letter &letter : letters) {
        std::vector<int> rows;
        for (int id = 0; id < TEXT_ROWS; id++)
            if (Row(0, id).find(letter.bytes) != std::string::npos) rows.push_back(id);
        EXPECT_EQ(rows, letter.rows) << letter.bytes;
    }
    // Nothing else beyond ASCII: no other letter, no lone byte of another encoding
    for (int language = 0; language < LANGUAGE_COUNT; language++)
        for (int id = 0; id < TEXT_ROWS; id++) {
            std::string row = Row(language, id);
            if (language == 0)
                for (const Letter &letter : letters)
                    for (size_t at = row.find(letter.bytes); at != std::string::npos; at = row.find(letter.bytes))
                        row.replace(at, 2, "?");
            for (const char byte : row)
                EXPECT_LT(static_cast<unsigned char>(byte), 0x80u) << LANGUAGES[language] << " row " << id;
        }
}

TEST_F(TextTest, NoRowHoldsALineBreak)
{
    for (int language = 0; language < LANGUAGE_COUNT; language++)
        for (int id = 0; id < TEXT_ROWS; id++)
            EXPECT_EQ(Row(language, id).find('\n'), std::string::npos) << LANGUAGES[language] << " row " << id;
}

//----------------------------------------------------------------------------------
// A few rows as a player reads them
//----------------------------------------------------------------------------------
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

} // namespace
