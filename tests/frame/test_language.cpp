// The language selection screen.

#include "raylib_double.h"

#include "language/language.h"
#include "program.h"
#include "record.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test shares the global currentLanguage, so the fixture sets it to 0 on both sides of each
// test and no choice leaks into the next one.
class LanguageTest : public testing::Test {
  protected:
    void SetUp() override { currentLanguage = 0; }
    void TearDown() override { currentLanguage = 0; }

    // Plays the script through the language screen alone, without the rest of the program. The
    // fake's log then holds this run's calls, which is what Dings and the other checks read.
    void Run(const fake::Script &script)
    {
        fake::Reset(fake::Setup{}, script);
        RunLanguageSelect();
    }

    static int Dings() { return static_cast<int>(fake::Calls("PlaySound").size()); }
};

struct ChoiceCase {
    const char *name;
    fake::Script script;
    int language;
    int dings;
};

// Two presses may name the same frame, which is how the cases below put Down and Enter into one
// frame.
fake::Script Keys(std::vector<std::pair<int, int>> presses)
{
    fake::Script script;
    for (auto [frame, key] : presses) script.Key(frame, key);
    return script;
}

TEST_F(LanguageTest, ChoicesTable)
{
    // The choice wraps between 0 and 1, so Up from 0 gives 1 and a second Down returns to 0. A
    // held D-pad moves once per frame: three frames go 0, 1, 0, 1 with three dings. Leaving with
    // Escape gives 0 even after Down had moved to 1, though that ding has been played.
    const std::vector<ChoiceCase> cases = {
        {"Enter alone", Keys({{1, KEY_ENTER}}), 0, 0},
        {"Down then Enter", Keys({{1, KEY_DOWN}, {3, KEY_ENTER}}), 1, 1},
        {"Up then Enter", Keys({{1, KEY_UP}, {3, KEY_ENTER}}), 1, 1},
        {"Down and Enter in one frame", Keys({{1, KEY_DOWN}, {1, KEY_ENTER}}), 1, 1},
        {"Down twice then Enter", Keys({{1, KEY_DOWN}, {3, KEY_DOWN}, {5, KEY_ENTER}}), 0, 2},
        {"Enter and Escape in one frame", Keys({{1, KEY_ENTER}, {1, KEY_ESCAPE}}), 0, 0},
        {"Escape after Down", Keys({{1, KEY_DOWN}, {3, KEY_ESCAPE}}), 0, 1},
        {"keypad Enter does not confirm", Keys({{1, KEY_DOWN}, {3, KEY_KP_ENTER}, {6, KEY_ESCAPE}}), 0, 1},
        {"gamepad D-pad held three frames",
         fake::Script().HoldPad(1, 3, GAMEPAD_BUTTON_LEFT_FACE_DOWN).Key(6, KEY_ENTER), 1, 3},
        {"gamepad D-pad up held two frames",
         fake::Script().HoldPad(1, 2, GAMEPAD_BUTTON_LEFT_FACE_UP).Key(6, KEY_ENTER), 0, 2},
        {"gamepad bottom face button on release",
         fake::Script().Key(1, KEY_DOWN).HoldPad(3, 5, GAMEPAD_BUTTON_RIGHT_FACE_DOWN), 1, 1},
    };
    for (const ChoiceCase &c : cases) {
        // The previous case may have left 1 behind, and SetUp runs once per test, not once per
        // case.
        currentLanguage = 0;
        Run(c.script);
        EXPECT_EQ(currentLanguage, c.language) << c.name;
        EXPECT_EQ(Dings(), c.dings) << c.name;
        EXPECT_TRUE(fake::Unreleased().empty()) << c.name;
    }
}

TEST_F(LanguageTest, ConfirmationStopsTheFrameAndTheScreenEndsAfterOneMorePresent)
{
    Run(Keys({{1, KEY_DOWN}, {1, KEY_ENTER}}));
    // Frame 1 draws both boxes, Eesti's label, then stops at the highlighted English box
    std::vector<std::string> frameOne;
    // rfind with position 0 is a prefix test. Rectangles carry no text, so their entries end in a
    // bare space.
    for (const fake::Call &call : fake::Calls())
        if (call.frame == 1 && call.name.rfind("Draw", 0) == 0) frameOne.push_back(call.name + " " + call.text);
    EXPECT_EQ(frameOne, (std::vector<std::string>{"DrawRectangleV ", "DrawText Eesti", "DrawRectangleV "}));
    EXPECT_EQ(fake::Frame(), 2);
    EXPECT_EQ(fake::CallNames().back(), "UnloadSound");
}

TEST_F(LanguageTest, GamepadButtonHeldDoesNotConfirmUntilLetGo)
{
    Run(fake::Script().HoldPad(1, 8, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    EXPECT_EQ(fake::Frame(), 10); // released in frame 9, one more present, left at the top of frame 10
}

TEST_F(LanguageTest, LayoutAtStartSize)
{
    // Boxes are 200 wide at x 540. Eesti starts at 540 + (200 - 75) / 2 = 602.5, drawn at 602, and
    // English at 540 + (200 - 105) / 2 = 587.5, drawn at 587.
    Run(Keys({{1, KEY_ENTER}}));
    // Labels centred by the double's MeasureText, half the size per letter: 75 and 105 px wide
    const std::vector<std::string> expected = {
        "ClearBackground WHITE",
        "DrawRectangleV 540 305 200 50 LIGHTGRAY",
        "DrawText Eesti 602 320 30 BLACK",
        "DrawRectangleV 540 365 200 50 WHITE",
        "DrawText English 587 380 30 BLACK",
    };
    // Frame 0 comes before the Enter of frame 1, so it shows both labels with the first box
    // highlighted.
    EXPECT_EQ(record::DrawnIn(0), expected);
}

TEST_F(LanguageTest, OpensTheAudioDeviceBeforeLoadingTheDingAndLeavesItOpen)
{
    Run(Keys({{1, KEY_ENTER}}));
    const std::vector<std::string> names = fake::CallNames();
    EXPECT_EQ(names[0], "InitAudioDevice");
    EXPECT_EQ(names[1], "LoadFileData");
    EXPECT_EQ(fake::Calls()[1].text, "sfx/ding.mp3");
    EXPECT_TRUE(fake::Calls("CloseAudioDevice").empty());
}

TEST_F(LanguageTest, MouseDoesNothing)
{
    // Both clicks land inside boxes. Had the first one confirmed Eesti, the later Down would never
    // count and the language would stay 0.
    Run(fake::Script().Click(1, 600, 320).Key(3, KEY_DOWN).Click(4, 600, 380).Key(6, KEY_ENTER));
    EXPECT_EQ(currentLanguage, 1);
    EXPECT_EQ(Dings(), 1);
}

TEST_F(LanguageTest, NoChoiceLeavesEveryScreenEstonian)
{
    fake::Script script;
    script.Close(1).Key(3, KEY_E); // closed on the language screen, then stay in the confirmation
    program::Quit(script, 6);
    EXPECT_EQ(program::Run(script), 0);
    EXPECT_EQ(currentLanguage, 0);
    bool estonianMenu = false;
    // One menu label in Estonian in any frame is enough, hence the accumulating or.
    for (const fake::Call &call : fake::Calls("DrawTextEx")) estonianMenu |= call.text == "Alusta mäng";
    EXPECT_TRUE(estonianMenu);
}

} // namespace
