// Frame-scripted tests of the information screens (levels, how to play, credits)
// and the Back button they share, run alone and from the main menu.

#include "program.h"
#include "raylib_double.h"
#include "record.h"

#include "screens/screens.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace record;

std::string At(double x, double y)
{
    // Gives SCOPED_TRACE a label for a point, for example "(275, 80)", so a failure inside a loop
    // over clicks says which one it belongs to.
    return "(" + Number(x) + ", " + Number(y) + ")";
}

// The id of the font a screen opened from the menu loaded: the menu loads its own
// copy of the credits font before its first frame, the screen inside the menu's frame
double ScreenFontId(const std::string &path)
{
    // The fourth recorded argument is the id the load returned, so the size check keeps back()
    // from reading another argument as an id. An open frame tells the screen's load apart from the
    // menu's earlier load of the same file.
    for (const fake::Call &call : fake::Calls("LoadFontFromMemory"))
        if (call.drawingOpen && call.text == path && call.args.size() == 4) return call.args.back();
    // No such load was recorded. A caller searching for an UnloadFont with this id then finds
    // none, and its own assertion fails.
    return -1;
}

//----------------------------------------------------------------------------------
// The three screens
//----------------------------------------------------------------------------------
struct InfoScreen {
    // Serves as the test name suffix, the printed parameter and the key into the size table of the
    // missing-font test, so it has to match in all three.
    const char *name;
    void (*run)();
    // Must be an empty string and not null, because HasPicture reads its first character.
    const char *picture; // empty: the screen has none
    const char *font;
    // The size the font is loaded at. It becomes the font's base size, which is why many texts in
    // the expected frames below are drawn at this same number.
    int fontSize;
    Vector2 menuClick; // where the main menu is clicked to open the screen
};

// Each row yields one instance of every TEST_P below, so a new row also needs an entry in the size
// table of MissingFontGivesEveryTextTheDefaultFont, where the lookup by name throws if there is
// none.
const InfoScreen SCREENS[] = {
    {"Levels", RunLevelsScreen, "pilt/tasetaust.png", "fondid/BRITANIC.TTF", 100, {360.0f, 310.0f}},
    {"Help", RunHelpScreen, "", "fondid/GLECB.TTF", 72, {10.0f, 10.0f}},
    {"Credits", RunCreditsScreen, "pilt/taust.png", "fondid/MAIAN.TTF", 72, {1040.0f, 650.0f}},
};

// Holds what the three screens have in common, so one test body can check them all. The only
// difference the tests branch on is whether the screen has a picture.
class InfoScreenTest : public testing::TestWithParam<InfoScreen> {
  protected:
    // Language 1 selects the English texts. The language is a global, so it is put back to 0
    // afterwards, or it would carry over into the tests that run next.
    void SetUp() override { currentLanguage = 1; }
    void TearDown() override { currentLanguage = 0; }

    // Runs the screen alone, as if the menu had just called it
    void RunAlone(const fake::Script &script, const fake::Setup &setup = fake::Setup{})
    {
        // Reset has to come before the run: it installs the script and starts the frame count
        // again, which lets a test call this several times in a loop and read Frame() and Calls()
        // for the latest run alone.
        fake::Reset(setup, script);
        GetParam().run();
    }

    bool HasPicture() const { return GetParam().picture[0] != '\0'; }

    // The releases the screen owes on its way out: picture first, then font
    std::vector<std::string> ExpectedReleases() const
    {
        // The order in the list is part of the expectation, since it is compared with Releases()
        // element by element. Help has no picture, so its list is just "UnloadFont
        // fondid/GLECB.TTF".
        std::vector<std::string> releases;
        if (HasPicture()) releases.push_back("UnloadTexture " + std::string(GetParam().picture));
        releases.push_back("UnloadFont " + std::string(GetParam().font));
        return releases;
    }

    static std::vector<std::string> Releases(const std::vector<fake::Call> &calls)
    {
        // An unload call carries only an id, so FileOf turns it back into the file it was loaded
        // from. The entries then have the same form as those of ExpectedReleases, in the order the
        // calls were made.
        std::vector<std::string> releases;
        for (const fake::Call &call : calls)
            if (call.name == "UnloadTexture" || call.name == "UnloadFont")
                releases.push_back(call.name + " " + FileOf(call.args[0]));
        return releases;
    }
};

// GoogleTest finds this function through the parameter's namespace and prints the screen's name in
// failure messages. Without it the struct would be printed as raw bytes.
void PrintTo(const InfoScreen &screen, std::ostream *out)
{
    *out << screen.name;
}

std::string ScreenName(const testing::TestParamInfo<InfoScreen> &info)
{
    // GoogleTest accepts only letters, digits and underscores here and needs each name to be
    // unique, so a row called "How to play" would be refused because of its spaces.
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, InfoScreenTest, testing::ValuesIn(SCREENS), ScreenName);

//----------------------------------------------------------------------------------
// The Back button and the ways out
//----------------------------------------------------------------------------------
TEST_P(InfoScreenTest, BackClickOnTopLeftCornerLeavesAfterDrawingWithFrameOpen)
{
    // The button is drawn at 75, 45 with size 200 x 70, so this click is exactly on its corner and
    // shows that the left and top edges count as inside. The close request in frame 6 ends the run
    // if the click is ignored, and the frame check then fails.
    RunAlone(fake::Script{}.Click(2, 75.0f, 45.0f).Close(6));

    // Left in the clicked frame, which was drawn in full and never ended
    EXPECT_EQ(fake::Frame(), 2);
    EXPECT_FALSE(DrawnIn(0).empty());
    EXPECT_EQ(DrawnIn(2), DrawnIn(0));
    // With the last BeginDrawing as the starting point, the tail holds everything the screen did
    // in the clicked frame. The frame stays open because the caller is expected to end it.
    const std::vector<fake::Call> tail = CallsAfterLast("BeginDrawing");
    for (const fake::Call &call : tail) EXPECT_NE(call.name, "EndDrawing");
    EXPECT_TRUE(fake::Calls().back().drawingOpen);

    // The frame's drawing comes first, then picture and font are released, in that order
    std::vector<fake::Call> afterDrawing;
    for (const fake::Call &call : tail)
        if (!IsDrawing(call)) afterDrawing.push_back(call);
    EXPECT_EQ(Releases(afterDrawing), ExpectedReleases());
    // Releases() skips calls of other names, so the comparison above would not notice an extra
    // one. Equal counts show that the releases are the only recorded calls in the tail that do not
    // draw.
    EXPECT_EQ(afterDrawing.size(), ExpectedReleases().size());
    EXPECT_TRUE(fake::Unreleased().empty());
    EXPECT_TRUE(fake::ReleasedTwice().empty());
}

TEST_P(InfoScreenTest, ClicksOnRightOrBottomEdgeOrElsewhereStay)
{
    // The right edge is 75 + 200 = 275 and the bottom edge 45 + 70 = 115. Both lie just outside
    // the button, while the other coordinate of each of these two points is well within it. The
    // third point is far from both edges.
    const Vector2 misses[] = {{275.0f, 80.0f}, {150.0f, 115.0f}, {300.0f, 300.0f}};
    for (const Vector2 miss : misses) {
        SCOPED_TRACE(At(miss.x, miss.y));
        RunAlone(fake::Script{}.Click(1, miss.x, miss.y).Close(4));

        // Only the close request in frame 4 ends it
        EXPECT_EQ(fake::Frame(), 4);
        // Leaving through the close request happens between frames, so the last call has no frame
        // open. After a Back click it would be true.
        EXPECT_FALSE(fake::Calls().back().drawingOpen);
    }
}

TEST_P(InfoScreenTest, OtherKeysAndGamepadButtonsStay)
{
    fake::Script script;
    // KEY_ESCAPE is left out on purpose of the list's meaning: it counts as a close request and
    // has its own test.
    const int keys[] = {KEY_W, KEY_A, KEY_S, KEY_D, KEY_P, KEY_ENTER, KEY_BACKSPACE, KEY_SPACE, KEY_J, KEY_E};
    int frame = 1;
    for (int key : keys) {
        script.Key(frame, key);
        // Leaves one frame without a new key between presses, so each is seen as a separate press.
        // The ten keys take frames 1, 3 and so on to 19, and the gamepad starts at 21.
        frame += 2;
    }
    // Every gamepad button pressed, held and let go
    for (int button = GAMEPAD_BUTTON_LEFT_FACE_UP; button <= GAMEPAD_BUTTON_RIGHT_THUMB; button++)
        script.HoldPad(frame, frame + 1, button);
    // Closing at frame + 4, which is 25, leaves frames after the buttons are let go in which a
    // reaction to the release would still end the screen too early.
    RunAlone(script.Close(frame + 4));

    EXPECT_EQ(fake::Frame(), frame + 4);
    EXPECT_FALSE(fake::Calls().back().drawingOpen);
}

TEST_P(InfoScreenTest, LoadsItsPictureThenItsFontWithTheEstonianLetters)
{
    RunAlone(fake::Script{}.Close(1));

    // 250 glyphs from code point 32 hold ä, õ and ü; raylib's default set stops at 126
    std::vector<std::string> loads;
    for (const fake::Call &call : fake::Calls()) {
        // rfind with position 0 can match only at the start of the name, so this keeps names
        // beginning with "Load" and passes over "UnloadFont" and the like.
        if (call.name.rfind("Load", 0) != 0) continue;
        std::string entry = call.name + " " + call.text;
        // The recorded arguments are the size, whether a code point list was given, and the glyph
        // count. The expected text has no " with a list", so handing over a list fails the test
        // even with the right count.
        if (call.name == "LoadFontFromMemory")
            entry += " size " + Number(call.args[0]) + (call.args[1] != 0 ? " with a list" : "") + " glyphs " +
                     Number(call.args[2]);
        loads.push_back(entry);
    }
    std::vector<std::string> expected;
    // The whole load order is compared, picture before font. For Help the list starts directly
    // with the font's file.
    if (HasPicture()) {
        // The picture is read once, and those bytes are decoded straight into its texture
        expected.push_back("LoadFileData " + std::string(GetParam().picture));
        expected.push_back("LoadTexturePartFromMemory " + std::string(GetParam().picture));
    }
    expected.push_back("LoadFileData " + std::string(GetParam().font));
    // The 250 code points run from 32 to 281, and ü, the highest of the three letters, is 252.
    // Levels gives "LoadFontFromMemory fondid/BRITANIC.TTF size 100 glyphs 250".
    expected.push_back("LoadFontFromMemory " + std::string(GetParam().font) + " size " +
                       std::to_string(GetParam().fontSize) + " glyphs 250");
    EXPECT_EQ(loads, expected);
}

TEST_P(InfoScreenTest, PressBegunOutsideAndDraggedOntoButtonStays)
{
    // The press begins at 400, 600, outside the button, and the pointer is at 100, 60, inside it,
    // from frame 2. The button therefore has to react to where a press starts, not to the mouse
    // being down over it.
    RunAlone(fake::Script{}.MouseDown(1, 4).Move(1, 400.0f, 600.0f).Move(2, 100.0f, 60.0f).Close(6));

    EXPECT_EQ(fake::Frame(), 6);
    EXPECT_FALSE(fake::Calls().back().drawingOpen);
}

TEST_P(InfoScreenTest, CloseRequestReleasesPictureThenFontWithNoFrameOpen)
{
    // raylib's WindowShouldClose reports Escape, its default exit key, as well as the window's
    // close control, so both requests have to take the same path out.
    const fake::Script requests[] = {fake::Script{}.Key(3, KEY_ESCAPE), fake::Script{}.Close(3)};
    for (const fake::Script &request : requests) {
        RunAlone(request);

        // The request is seen at the top of frame 3, before it begins
        EXPECT_EQ(fake::Frame(), 3);
        const std::vector<fake::Call> tail = CallsAfterLast("EndDrawing");
        std::vector<std::string> expected = {"WindowShouldClose"};
        // Keeps the part before the space: "UnloadFont fondid/GLECB.TTF" becomes "UnloadFont". The
        // names checked are then the question that ended the loop and the releases, with no other
        // recorded call between them.
        for (const std::string &release : ExpectedReleases()) expected.push_back(release.substr(0, release.find(' ')));
        EXPECT_EQ(NamesOf(tail), expected);
        EXPECT_EQ(Releases(tail), ExpectedReleases());
        for (const fake::Call &call : tail) EXPECT_FALSE(call.drawingOpen) << call.name;
        EXPECT_TRUE(fake::Unreleased().empty());
    }
}

//----------------------------------------------------------------------------------
// From the main menu
//----------------------------------------------------------------------------------
TEST_P(InfoScreenTest, OpenedFromMenuEveryWayOutReturnsToMenuWithoutConfirmation)
{
    // The first frame in which the menu can be clicked. The other frames of the test are counted
    // from it: the way out at open + 3 and the menu's own exit at open + 7.
    const int open = program::FIRST_MENU_FRAME;
    const Vector2 click = GetParam().menuClick;
    struct WayOut {
        const char *name;
        fake::Script script;
        // Whether a frame is open when the font is released. Back leaves before EndDrawing, while
        // the two close requests are noticed after the screen has ended its frame.
        bool frameOpen;
    };
    const WayOut ways[] = {
        {"Back", program::StartInEstonian().Click(open, click.x, click.y).Click(open + 3, 75.0f, 45.0f), true},
        {"Escape", program::StartInEstonian().Click(open, click.x, click.y).Key(open + 3, KEY_ESCAPE), false},
        {"close control", program::StartInEstonian().Click(open, click.x, click.y).Close(open + 3), false},
    };
    for (const WayOut &way : ways) {
        SCOPED_TRACE(way.name);
        // Quit adds its steps to the script it is given, and the table is const, so each way out
        // works on a copy.
        fake::Script script = way.script;
        EXPECT_EQ(program::Run(program::Quit(script, open + 7)), 0);

        // The opening click, still reported in the screen's first frame, did not close it:
        // the screen is left in the scripted frame, once
        const double fontId = ScreenFontId(GetParam().font);
        // Zero stands for "not found". It cannot be a real position, because the load that
        // produced the id comes earlier in the record. The loop keeps the last match.
        size_t release = 0;
        for (size_t i = 0; i < fake::Calls().size(); i++)
            if (fake::Calls()[i].name == "UnloadFont" && fake::Calls()[i].args[0] == fontId) release = i;
        ASSERT_GT(release, 0u);
        EXPECT_EQ(fake::Calls()[release].frame, open + 3);
        EXPECT_EQ(fake::Calls()[release].drawingOpen, way.frameOpen);

        // The menu's EndDrawing comes next: it presents the screen's last frame on the Back way
        ASSERT_LT(release + 1, fake::Calls().size());
        EXPECT_EQ(fake::Calls()[release + 1].name, "EndDrawing");

        // The menu carries on drawing, and only the planned Escape asks to exit
        EXPECT_EQ(program::QuestionFrames(), std::vector<int>{open + 7});
        // A click that opened the screen again would show up as a second load. The menu's own copy
        // of the Credits font is loaded with no frame open and is not counted.
        int visits = 0;
        for (const fake::Call &call : fake::Calls("LoadFontFromMemory"))
            if (call.drawingOpen && call.text == GetParam().font) visits++;
        EXPECT_EQ(visits, 1);
        EXPECT_TRUE(fake::Unreleased().empty());
    }
}

TEST_P(InfoScreenTest, HundredVisitsLoadAndReleaseEachTimeWithoutAccumulating)
{
    const Vector2 click = GetParam().menuClick;
    fake::Script script = program::StartInEstonian();
    // Each visit: the menu click, a frame on the screen, the Back click, a menu frame with the button up
    for (int visit = 0; visit < 100; visit++) {
        // Visits are four frames apart. Counted from the first menu frame, visit 0 opens at 0 and
        // goes back at 2, visit 1 opens at 4 and goes back at 6, and visit 99 opens at 396 and
        // goes back at 398, so the exit at 400 finds the menu again.
        const int open = program::FIRST_MENU_FRAME + 4 * visit;
        script.Click(open, click.x, click.y).Click(open + 2, 75.0f, 45.0f);
    }
    program::Quit(script, program::FIRST_MENU_FRAME + 400);
    ASSERT_EQ(program::Run(script), 0);

    // The screen's loads are the ones made inside the menu's open frame
    std::set<double> alive;
    size_t mostAlive = 0;
    int pictureLoads = 0;
    int fontLoads = 0;
    for (const fake::Call &call : fake::Calls()) {
        // Skips what the menu loads before its first frame. The screen's releases still pass,
        // because each visit ends with Back, which leaves the frame open. Visits ended with Escape
        // would release outside a frame and be missed here.
        if (!call.drawingOpen) continue;
        if (call.name == "LoadTexturePartFromMemory" && call.text == GetParam().picture) pictureLoads++;
        if (call.name == "LoadFontFromMemory" && call.text == GetParam().font) fontLoads++;
        if (call.name == "LoadTexturePartFromMemory" || call.name == "LoadFontFromMemory")
            alive.insert(call.args.back());
        if (call.name == "UnloadTexture" || call.name == "UnloadFont") alive.erase(call.args[0]);
        // Taken after every call, so it catches a short overlap too. Releasing only after the next
        // visit's loads would raise it above one visit's share, even though the set ends up empty.
        mostAlive = std::max(mostAlive, alive.size());
    }
    EXPECT_EQ(pictureLoads, HasPicture() ? 100 : 0);
    EXPECT_EQ(fontLoads, 100);
    // One picture and one font at a time, or just the font for Help. If nothing were released, a
    // screen with a picture would reach 200.
    EXPECT_EQ(mostAlive, HasPicture() ? 2u : 1u);
    EXPECT_TRUE(alive.empty());
    EXPECT_TRUE(fake::Unreleased().empty());
    EXPECT_TRUE(fake::ReleasedTwice().empty());
}

//----------------------------------------------------------------------------------
// A missing font file
//----------------------------------------------------------------------------------
TEST_P(InfoScreenTest, MissingFontGivesEveryTextTheDefaultFont)
{
    fake::Setup setup;
    // Only the font is missing. The picture still loads, and the last check of this test shows
    // that it is released as usual.
    setup.missingFiles = {GetParam().font};
    RunAlone(fake::Script{}.Close(1), setup);

    // The text sizes the screen keeps when its font is missing; the default font's base size is 10
    const std::map<std::string, std::vector<std::string>> sizes = {
        {"Levels",
         {"Levels 10", "Back 60", "1 150", "2 150", "3 150", "4 150", "5 150", "6 150", "7 150", "8 150", "9 150",
          "10 100"}},
        {"Help",
         {"How to play the game? 10", std::string(uiText[TEXT_ROWS + TEXT_INPUT_NOTICE]) + " 48", "Keys: 10", "W - 10",
          "A - 10", "S - 10", "D - 10", "P - 10", "Jump 10", "Left 10", "Down 10", "Right 10", "Pause 10", "Back 10"}},
        {"Credits",
         {"Back 10", "Credits 10", "Created, designed & developed: 10", std::string(AUTHOR_NAME) + " 10", "Music: 10",
          std::string(COMPOSER_NAME) + " 10", std::string(uiText[TEXT_ROWS + TEXT_SFX_CREDIT]) + " 10"}},
    };
    // Texts with size "10" follow the base size of whichever font is in use, so they shrink with
    // the default font. The others are fixed: in Levels "Back 60" and the tile numbers are the
    // same as with the real font, as is the notice at 48 in Help.
    std::vector<std::string> shown;
    for (const fake::Call &call : fake::Calls()) {
        // DrawTextEx records the font first and the size fourth, after x and y. DrawText takes no
        // font, so its size is third and there is no font to check.
        if (call.name == "DrawTextEx") {
            EXPECT_EQ(FileOf(call.args[0]), "default-font") << call.text;
            shown.push_back(call.text + " " + Number(call.args[3]));
        }
        if (call.name == "DrawText") shown.push_back(call.text + " " + Number(call.args[2]));
    }
    // Compares order as well as sizes, so texts have to be listed in the order the screen draws
    // them.
    EXPECT_EQ(shown, sizes.at(GetParam().name));
    EXPECT_TRUE(fake::Unreleased().empty());
}

//----------------------------------------------------------------------------------
// Each screen's frame
//----------------------------------------------------------------------------------
class ScreenFrameTest : public testing::Test {
  protected:
    void TearDown() override { currentLanguage = 0; }

    // Draws one frame of a screen at a given language and window size and returns it as text lines
    // in drawing order. The language is set before the run because the screen reads it while
    // drawing, and the close request in frame 1 lets frame 0 finish first.
    static std::vector<std::string> FirstFrame(void (*run)(), int language, int width = 1280, int height = 720)
    {
        currentLanguage = language;
        fake::Setup setup;
        setup.screenWidth = width;
        setup.screenHeight = height;
        fake::Reset(setup, fake::Script{}.Close(1));
        run();
        return DrawnIn(0);
    }
};

// The order inside a tile is visible on screen. raylib draws the 15 wide border inside its
// rectangle, so tile 2's opening spans 405 to 525 across and 215 to 335 down, while its gradient
// spans 400 to 525 and 215 to 340. Whichever comes later covers the overlap.
const std::vector<std::string> LEVEL_TILES = {
    // The top row: each tile's frame, its gradient, its number
    "DrawRectangleLinesEx 212.5 200 150 150 15 BLACK",
    "DrawRectangleGradientH 225 215 125 125 GREEN LIME",
    "DrawTextEx 1 fondid/BRITANIC.TTF 240 200 150 0 BLACK",
    "DrawRectangleLinesEx 390 200 150 150 15 BLACK",
    "DrawRectangleGradientH 400 215 125 125 DARKGREEN LIME",
    "DrawTextEx 2 fondid/BRITANIC.TTF 415 200 150 0 BLACK",
    "DrawRectangleLinesEx 590 200 150 150 15 BLACK",
    "DrawRectangleGradientH 600 215 125 125 GREEN DARKGREEN",
    "DrawTextEx 3 fondid/BRITANIC.TTF 615 200 150 0 BLACK",
    "DrawRectangleLinesEx 790 200 150 150 15 BLACK",
    "DrawRectangleGradientH 800 215 125 125 GREEN YELLOW",
    "DrawTextEx 4 fondid/BRITANIC.TTF 815 200 150 0 BLACK",
    "DrawRectangleLinesEx 990 200 150 150 15 BLACK",
    "DrawRectangleGradientH 1000 215 125 125 YELLOW ORANGE",
    "DrawTextEx 5 fondid/BRITANIC.TTF 1015 200 150 0 BLACK",
    // The bottom row: tiles 6 to 9 draw the gradient before the frame
    "DrawRectangleGradientH 225 415 125 125 ORANGE BROWN",
    "DrawRectangleLinesEx 212.5 400 150 150 15 BLACK",
    "DrawTextEx 6 fondid/BRITANIC.TTF 240 400 150 0 BLACK",
    "DrawRectangleGradientH 400 415 125 125 BROWN DARKBROWN",
    "DrawRectangleLinesEx 390 400 150 150 15 BLACK",
    "DrawTextEx 7 fondid/BRITANIC.TTF 415 400 150 0 BLACK",
    "DrawRectangleGradientH 600 415 125 125 DARKBROWN MAROON",
    "DrawRectangleLinesEx 590 400 150 150 15 BLACK",
    "DrawTextEx 8 fondid/BRITANIC.TTF 615 400 150 0 BLACK",
    "DrawRectangleGradientH 800 415 125 125 MAROON RED",
    "DrawRectangleLinesEx 790 400 150 150 15 BLACK",
    "DrawTextEx 9 fondid/BRITANIC.TTF 815 400 150 0 BLACK",
    "DrawRectangleLinesEx 990 400 150 150 15 BLACK",
    "DrawRectangleGradientH 1000 415 125 125 RED BLACK",
    "DrawTextEx 10 fondid/BRITANIC.TTF 1000 425 100 0 BLACK",
};

TEST_F(ScreenFrameTest, LevelsTilesAreTheSameInBothLanguages)
{
    struct Case {
        int language;
        const char *heading;
        const char *back;
    };
    // Nothing follows the window size, not even in a fullscreen menu's 1920 x 1080
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}};
    // Only the heading and the Back label differ between the languages. The tiles hold numbers
    // alone, so one list serves both.
    for (const Case &c : {Case{0, "Tased", "Tagasi"}, Case{1, "Levels", "Back"}}) {
        std::vector<std::string> expected = {
            "ClearBackground WHITE",
            "DrawTexture pilt/tasetaust.png 0 0 1920 1080 WHITE",
            "DrawTextEx " + std::string(c.heading) + " fondid/BRITANIC.TTF 475 45 100 10 BLACK",
            "DrawRectangleV 75 45 200 70 ORANGE",
            "DrawTextEx " + std::string(c.back) + " fondid/BRITANIC.TTF 100 45 60 1 WHITE",
        };
        expected.insert(expected.end(), LEVEL_TILES.begin(), LEVEL_TILES.end());
        for (const auto &[width, height] : sizes) {
            SCOPED_TRACE(std::string(c.heading) + " at " + std::to_string(width) + " x " + std::to_string(height));
            EXPECT_EQ(FirstFrame(RunLevelsScreen, c.language, width, height), expected);
        }
    }
}

TEST_F(ScreenFrameTest, HelpLayoutFollowsWindowSizeWithBackButtonFixed)
{
    // Texts for language 1 are stored TEXT_ROWS entries after those for language 0, so the plain
    // index would give the Estonian notice.
    const std::string notice = uiText[TEXT_ROWS + TEXT_INPUT_NOTICE];
    struct Case {
        int width, height;
        std::vector<std::string> expected;
    };
    // The expected positions are fractions of the window plus fixed steps. At 1280 x 720 the
    // heading is at 1280 / 3 = 426.67 and 720 / 8 = 90, the notice at 1280 / 8 = 160 and 720 / 4 =
    // 180, and the keys at 1280 * 4 / 9 = 568.89. Rows then go down by 50 from 180, and the
    // actions stand 75 to the right of the keys.
    const Case cases[] = {
        {1280,
         720,
         {
             "ClearBackground WHITE",
             "DrawRectangle 0 0 1280 720 WHITE",
             "DrawTextEx How to play the game? fondid/GLECB.TTF 426.67 90 72 0 BLACK",
             "DrawTextEx " + notice + " fondid/GLECB.TTF 160 180 48 0 BLACK",
             "DrawTextEx Keys: fondid/GLECB.TTF 568.89 230 72 0 BLACK",
             "DrawTextEx W - fondid/GLECB.TTF 568.89 280 72 0 BLACK",
             "DrawTextEx A - fondid/GLECB.TTF 568.89 330 72 0 BLACK",
             "DrawTextEx S - fondid/GLECB.TTF 568.89 380 72 0 BLACK",
             "DrawTextEx D - fondid/GLECB.TTF 568.89 430 72 0 BLACK",
             "DrawTextEx P - fondid/GLECB.TTF 568.89 480 72 0 BLACK",
             "DrawTextEx Jump fondid/GLECB.TTF 643.89 280 72 0 BLACK",
             "DrawTextEx Left fondid/GLECB.TTF 643.89 330 72 0 BLACK",
             "DrawTextEx Down fondid/GLECB.TTF 643.89 380 72 0 BLACK",
             "DrawTextEx Right fondid/GLECB.TTF 643.89 430 72 0 BLACK",
             "DrawTextEx Pause fondid/GLECB.TTF 643.89 480 72 0 BLACK",
             "DrawRectangleV 75 45 200 70 ORANGE",
             "DrawTextEx Back fondid/GLECB.TTF 125 45 72 0 BLACK",
         }},
        // A fullscreen monitor whose width does not divide evenly
        {1366,
         768,
         {
             "ClearBackground WHITE",
             "DrawRectangle 0 0 1366 768 WHITE",
             "DrawTextEx How to play the game? fondid/GLECB.TTF 455.33 96 72 0 BLACK",
             "DrawTextEx " + notice + " fondid/GLECB.TTF 170.75 192 48 0 BLACK",
             "DrawTextEx Keys: fondid/GLECB.TTF 607.11 242 72 0 BLACK",
             "DrawTextEx W - fondid/GLECB.TTF 607.11 292 72 0 BLACK",
             "DrawTextEx A - fondid/GLECB.TTF 607.11 342 72 0 BLACK",
             "DrawTextEx S - fondid/GLECB.TTF 607.11 392 72 0 BLACK",
             "DrawTextEx D - fondid/GLECB.TTF 607.11 442 72 0 BLACK",
             "DrawTextEx P - fondid/GLECB.TTF 607.11 492 72 0 BLACK",
             "DrawTextEx Jump fondid/GLECB.TTF 682.11 292 72 0 BLACK",
             "DrawTextEx Left fondid/GLECB.TTF 682.11 342 72 0 BLACK",
             "DrawTextEx Down fondid/GLECB.TTF 682.11 392 72 0 BLACK",
             "DrawTextEx Right fondid/GLECB.TTF 682.11 442 72 0 BLACK",
             "DrawTextEx Pause fondid/GLECB.TTF 682.11 492 72 0 BLACK",
             "DrawRectangleV 75 45 200 70 ORANGE",
             "DrawTextEx Back fondid/GLECB.TTF 125 45 72 0 BLACK",
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(FirstFrame(RunHelpScreen, 1, c.width, c.height), c.expected);
    }
}

TEST_F(ScreenFrameTest, HelpFollowsTheMenusSwitchToFullscreen)
{
    // Space in the menu goes fullscreen at the monitor's 1920 x 1080; the help area then opens the screen
    fake::Script script = program::StartInEstonian();
    script.Key(2, KEY_SPACE).Click(4, 10.0f, 10.0f).Key(6, KEY_ESCAPE);
    program::Quit(script, 8);
    ASSERT_EQ(program::Run(script), 0);

    std::vector<std::string> help;
    // The screen opens within frame 4, which also holds the menu's drawing. Frame 5 belongs to the
    // screen alone, so no filtering by owner is needed.
    for (const fake::Call &call : fake::Calls("DrawTextEx"))
        if (call.frame == 5) help.push_back(Describe(call));
    // One heading, one notice, "Keys:", five keys, five actions and Back make 14. The assertion
    // stops the test before the fixed indexes below could read past the end.
    ASSERT_EQ(help.size(), 14u);
    EXPECT_EQ(help[0], "DrawTextEx Kuidas mängida mängu? fondid/GLECB.TTF 640 135 72 0 BLACK");
    // At 1920 x 1080 the column is at 1920 * 4 / 9 + 75 = 928.33 and the fifth row at 1080 / 4 +
    // 50 * 6 = 570, the same layout as in the windowed cases.
    EXPECT_EQ(help[12], "DrawTextEx Paus fondid/GLECB.TTF 928.33 570 72 0 BLACK");
    EXPECT_EQ(help[13], "DrawTextEx Tagasi fondid/GLECB.TTF 125 45 72 0 BLACK");
}

TEST_F(ScreenFrameTest, HelpsFirstFrameCoversWhatTheMenuDrewInIt)
{
    // The screen opens inside the menu's frame, whose shapes are already queued and
    // survive ClearBackground; the window-sized white rectangle hides them
    struct Case {
        const char *name;
        bool fullscreen;
        std::string cover;
    };
    const Case cases[] = {
        {"window", false, "DrawRectangle 0 0 1280 720 WHITE"},
        {"fullscreen", true, "DrawRectangle 0 0 1920 1080 WHITE"},
    };
    for (const Case &c : cases) {
        fake::Script script = program::StartInEstonian();
        if (c.fullscreen) script.Key(2, KEY_SPACE);
        script.Click(4, 10.0f, 10.0f).Key(6, KEY_ESCAPE);
        program::Quit(script, 8);
        ASSERT_EQ(program::Run(script), 0) << c.name;

        std::vector<std::string> menu; // the calls' names
        std::vector<std::string> help;
        // Tells the two owners of frame 4 apart. The menu's BeginDrawing is the first, and the
        // screen calls BeginDrawing again before the menu has ended its frame, so drawing after
        // the second belongs to the screen.
        int begins = 0;
        for (const fake::Call &call : fake::Calls()) {
            if (call.frame != 4) continue;
            if (call.name == "BeginDrawing") begins++;
            if (!IsDrawing(call)) continue;
            if (begins == 1) {
                menu.push_back(call.name);
            } else {
                help.push_back(Describe(call));
            }
        }
        ASSERT_EQ(begins, 2) << c.name;
        // Shows that the menu really had drawn its two rounded shapes before the screen opened.
        // Without them the cover below would have nothing to hide and the test would prove little.
        EXPECT_EQ(std::count(menu.begin(), menu.end(), "DrawRectangleRounded"), 2) << c.name;
        ASSERT_GE(help.size(), 2u) << c.name;
        EXPECT_EQ(help[0], "ClearBackground WHITE") << c.name;
        // The cover has to come right after the clear. Placed later, it would hide the screen's
        // own texts as well.
        EXPECT_EQ(help[1], c.cover) << c.name;
    }
}

TEST_F(ScreenFrameTest, CreditsStayFixedAtEveryWindowSizeWithNamesInDefaultFont)
{
    // The author's name is the one that ends the author line
    EXPECT_EQ(std::string(uiText[TEXT_AUTHOR_LINE]), "2023 " + std::string(AUTHOR_NAME));

    struct Case {
        int language;
        const char *back, *heading, *created, *music, *sfx;
    };
    const Case languages[] = {
        {0, "Tagasi", "Krediidid", "Tehtud, kujundatud & programmeeritud:", "Muusika:", uiText[TEXT_SFX_CREDIT]},
        {1, "Back", "Credits", "Created, designed & developed:", "Music:", uiText[TEXT_ROWS + TEXT_SFX_CREDIT]},
    };
    // The sizes include one smaller than the layout. At 800 x 600 the background is still drawn as
    // 1920 x 1080 and the texts keep their places.
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}, {800, 600}};
    for (const Case &c : languages) {
        // The two names appear as DrawText lines, which carry no font file, while every other text
        // names the screen's font. A name drawn with the loaded font would change its line to
        // DrawTextEx and fail the comparison.
        const std::vector<std::string> expected = {
            "ClearBackground WHITE",
            "DrawTexture pilt/taust.png 0 0 1920 1080 WHITE",
            "DrawRectangleV 75 45 200 70 ORANGE",
            "DrawTextEx " + std::string(c.back) + " fondid/MAIAN.TTF 125 45 72 0 BLACK",
            "DrawTextEx " + std::string(c.heading) + " fondid/MAIAN.TTF 550 45 72 0 WHITE",
            "DrawTextEx " + std::string(c.created) + " fondid/MAIAN.TTF 300 100 72 0 WHITE",
            "DrawText " + std::string(AUTHOR_NAME) + " 450 160 72 WHITE",
            "DrawTextEx " + std::string(c.music) + " fondid/MAIAN.TTF 300 240 72 0 WHITE",
            "DrawText " + std::string(COMPOSER_NAME) + " 450 325 72 WHITE",
            "DrawTextEx " + std::string(c.sfx) + " fondid/MAIAN.TTF 300 450 72 0 WHITE",
        };
        for (const auto &[width, height] : sizes) {
            SCOPED_TRACE(std::string(c.heading) + " at " + std::to_string(width) + " x " + std::to_string(height));
            EXPECT_EQ(FirstFrame(RunCreditsScreen, c.language, width, height), expected);
        }
    }
}

} // namespace
