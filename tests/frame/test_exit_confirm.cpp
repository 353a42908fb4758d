// The exit confirmation, on its own.

#include "raylib_double.h"

#include "main/menu.h"
#include "program.h"
#include "record.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct AnswerCase {
    const char *name;
    fake::Script script; // the screen's first frame is frame 0; answers count from frame 1
    bool leave;
    int frames; // frames presented before the answer
};

// Leaving wins a tie between answers: J beats E, and a gamepad bottom release beats E, while J
// beats a gamepad left release. A close request or Escape beats even J, and means stay.
TEST(ExitConfirmTest, AnswersAndTheirPrecedence)
{
    // Keys answer in the frame of their press, gamepad buttons in the first frame they are up:
    // held over frames 1 to 4, the bottom button answers in frame 5, after five presented frames.
    const std::vector<AnswerCase> cases = {
        {"J", fake::Script().Key(1, KEY_J), true, 1},
        {"E", fake::Script().Key(2, KEY_E), false, 2},
        {"J and E together", fake::Script().Key(1, KEY_J).Key(1, KEY_E), true, 1},
        {"gamepad bottom let go with E", fake::Script().Pad(1, GAMEPAD_BUTTON_RIGHT_FACE_DOWN).Key(2, KEY_E), true, 2},
        {"gamepad left let go with J", fake::Script().Pad(1, GAMEPAD_BUTTON_RIGHT_FACE_LEFT).Key(2, KEY_J), true, 2},
        {"close request with J", fake::Script().Close(1).Key(1, KEY_J), false, 1},
        {"Escape with J", fake::Script().Key(1, KEY_ESCAPE).Key(1, KEY_J), false, 1},
        {"gamepad left let go", fake::Script().HoldPad(1, 3, GAMEPAD_BUTTON_RIGHT_FACE_LEFT), false, 4},
        {"gamepad bottom answers on release", fake::Script().HoldPad(1, 4, GAMEPAD_BUTTON_RIGHT_FACE_DOWN), true, 5},
        {"request that opened it is gone", fake::Script().Key(0, KEY_ESCAPE).Close(0).Key(3, KEY_E), false, 3},
        {"J held when it opens does not answer", fake::Script().HoldKey(0, 4, KEY_J).Key(6, KEY_E), false, 6},
        {"the mouse does nothing", fake::Script().Click(1, 640, 360).Key(4, KEY_J), true, 4},
    };
    for (const AnswerCase &c : cases) {
        // Reset starts the frame count at 0 again, so the count checked below belongs to this case
        // alone.
        fake::Reset(fake::Setup{}, c.script);
        EXPECT_EQ(ConfirmExit(), c.leave) << c.name;
        EXPECT_EQ(fake::Frame(), c.frames) << c.name;
    }
}

TEST(ExitConfirmTest, DrawsTheQuestionWhiteOnBlackInBothLanguages)
{
    for (int language = 0; language < LANGUAGE_COUNT; language++) {
        currentLanguage = language;
        fake::Setup setup;
        setup.screenWidth = 1920;
        setup.screenHeight = 1080;
        // J in frame 1 ends the screen after a single presented frame, which is why exactly one
        // DrawText is expected.
        fake::Reset(setup, fake::Script().Key(1, KEY_J));
        ConfirmExit();
        const std::vector<fake::Call> texts = fake::Calls("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_STREQ(texts[0].text.c_str(), UiText(TEXT_EXIT_QUESTION));
        // At 1920 x 1080, x 480 is a quarter of the width and y 540 half the height; 30 is the
        // font size.
        EXPECT_EQ(texts[0].args, (std::vector<double>{480, 540, 30}));
        EXPECT_EQ(record::ColorName(texts[0].colors[0]), "WHITE");
        EXPECT_EQ(record::ColorName(fake::Calls("ClearBackground")[0].colors[0]), "BLACK");
    }
    // The language is a global that outlives this test, so it goes back to 0 for those that
    // follow.
    currentLanguage = 0;
}

} // namespace
