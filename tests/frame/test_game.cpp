// Frame-scripted tests of the game screen, run alone and from the main menu.
//
// Run alone, the game's frames are the double's frames 0, 1, 2, ...; a call's frame
// is the number of EndDrawing calls made before it. Positions are read from what the
// game draws: the player's and the enemy's textures are drawn where their boxes are.

#include "program.h"
#include "raylib_double.h"
#include "record.h"

#include "game/game.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace record;

constexpr const char *PLAYER_FILE = "pilt/mangija.png";
constexpr const char *ENEMY_FILE = "pilt/vaenlane.png";
constexpr const char *PLATFORM_FILE = "pilt/platvorm.png";
constexpr const char *FLAG_FILE = "pilt/finislipp.png";
constexpr const char *BACKGROUND_FILE = "pilt/taust.png";
constexpr const char *MUSIC_FILE = "muusika/mangu.mp3";
constexpr const char *JUMP_FILE = "sfx/362328__kelmo__platform-jump.mp3";
constexpr const char *DEATH_FILE = "sfx/495541__pundar__retro-death.wav";

// At 1280 x 720 and 60 frames per second
constexpr float GROUND_LINE = 620.0f;
constexpr float WALK_STEP = 200.0f / 60.0f;
constexpr int FULL_GAME_FRAMES = 10800;

//----------------------------------------------------------------------------------
// Running the game alone; its stage, jumps and contacts read from what it drew
//----------------------------------------------------------------------------------
class GameTest : public testing::Test {
  protected:
    void SetUp() override { currentLanguage = 1; }
};

// The game screen alone; a close request in closeFrame ends it, -1 plays to the time-up
void Play(fake::Script script, int closeFrame, fake::Setup setup = fake::Setup{})
{
    if (closeFrame >= 0) script.Close(closeFrame);
    fake::Reset(setup, script);
    RunGame();
}

// The stage digit beside the level label, or "" in a frame without one
std::string StageDigit(int frame)
{
    for (const fake::Call &call : CallsIn("DrawText", frame))
        if ((call.text == "1" || call.text == "2") && call.args[1] == 0) return call.text;
    return "";
}

// The frames after `after` in which the player was drawn on or below the ground line,
// that is the frames whose ground rule caught it
std::vector<int> Landings(const std::map<int, Vector2> &player, int after)
{
    std::vector<int> frames;
    for (const auto &[frame, position] : player)
        if (frame > after && position.y >= GROUND_LINE && player.at(frame - 1).y < GROUND_LINE) frames.push_back(frame);
    return frames;
}

float HighestRise(const std::map<int, Vector2> &player)
{
    float top = GROUND_LINE;
    for (const auto &[frame, position] : player) top = std::min(top, position.y);
    return GROUND_LINE - top;
}

bool Overlap(Vector2 a, Vector2 aSize, Vector2 b, Vector2 bSize)
{
    return a.x < b.x + bSize.x && b.x < a.x + aSize.x && a.y < b.y + bSize.y && b.y < a.y + aSize.y;
}

// The first frame in which the player's drawn box touched the flag's, or -1
int FirstFlagContact()
{
    const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
    const std::map<int, Vector2> flag = PositionsOf(FLAG_FILE);
    for (const auto &[frame, position] : player)
        if (Overlap(position, {32, 64}, flag.at(frame), {64, 128})) return frame;
    return -1;
}

//----------------------------------------------------------------------------------
// Assets
//----------------------------------------------------------------------------------
TEST_F(GameTest, LoadsItsAssetsInTableOrderAtTheirSizes)
{
    Play(fake::Script(), 1);

    std::vector<std::string> loads;
    for (const fake::Call &call : fake::Calls()) {
        if (call.name.rfind("Load", 0) == 0) loads.push_back(call.name + " " + call.text);
        if (call.name == "ImageResize")
            loads.push_back("ImageResize " + std::to_string(int(call.args[1])) + "x" +
                            std::to_string(int(call.args[2])));
        if (call.name == "UnloadImage") loads.push_back("UnloadImage");
    }
    const std::vector<std::string> expected = {
        "LoadFileData pilt/mangija.png",
        "LoadPicturePartFromMemory pilt/mangija.png",
        "ImageResize 32x64",
        "LoadTextureFromImage ",
        "UnloadImage",
        "LoadFileData pilt/vaenlane.png",
        "LoadPicturePartFromMemory pilt/vaenlane.png",
        "ImageResize 32x32",
        "LoadTextureFromImage ",
        "UnloadImage",
        "LoadFileData pilt/ring.png",
        "LoadPicturePartFromMemory pilt/ring.png",
        "ImageResize 32x32",
        "LoadTextureFromImage ",
        "UnloadImage",
        "LoadFileData pilt/ruut.png",
        "LoadPicturePartFromMemory pilt/ruut.png",
        "ImageResize 32x32",
        "LoadTextureFromImage ",
        "UnloadImage",
        "LoadFileData pilt/platvorm.png",
        "LoadPicturePartFromMemory pilt/platvorm.png",
        "ImageResize 100x22",
        "LoadTextureFromImage ",
        "UnloadImage",
        "LoadFileData pilt/finislipp.png",
        "LoadPicturePartFromMemory pilt/finislipp.png",
        "ImageResize 64x128",
        "LoadTextureFromImage ",
        "UnloadImage",
        "LoadFileData pilt/taust.png",
        "LoadTexturePartFromMemory pilt/taust.png",
        "LoadFileData muusika/mangu.mp3",
        "LoadWaveFromMemory muusika/mangu.mp3 .mp3",
        "LoadMusicStream muusika/mangu.mp3",
        "LoadFileData sfx/362328__kelmo__platform-jump.mp3",
        "LoadWaveFromMemory sfx/362328__kelmo__platform-jump.mp3 .mp3",
        "LoadSoundFromWave ",
        // A WAV's header is checked against its size before raylib sizes a buffer from
        // it, and the bytes checked are the ones decoded
        "LoadFileData sfx/495541__pundar__retro-death.wav",
        "LoadWaveFromMemory sfx/495541__pundar__retro-death.wav .wav",
        "LoadSoundFromWave ",
    };
    EXPECT_EQ(loads, expected);
}

//----------------------------------------------------------------------------------
// Player movement and physics
//----------------------------------------------------------------------------------
TEST_F(GameTest, JumpRisesAbout193PxAndIsCaught59FramesLater)
{
    Play(fake::Script().Key(10, KEY_W), 200);

    const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
    EXPECT_NEAR(HighestRise(player), 193.0f, 0.5f);
    EXPECT_EQ(Landings(player, 10), std::vector<int>{69});
    // Standing again: the frame after the catch shows the resting box
    EXPECT_FLOAT_EQ(player.at(70).y, player.at(9).y);
    EXPECT_EQ(TimesPlayed(JUMP_FILE), 1);
}

TEST_F(GameTest, AJumpComingDownExactlyOnTheGroundLineIsCaughtThere)
{
    // At 32 frames per second every position is exact: the jump from frame 10 comes
    // down on the line itself at the top of frame 41
    fake::Setup setup;
    setup.frameTime = 1.0f / 32.0f;
    Play(fake::Script().Key(10, KEY_W), 60, setup);

    const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
    EXPECT_LT(player.at(40).y, GROUND_LINE);
    EXPECT_EQ(player.at(41).y, GROUND_LINE);
    // Caught in that frame: the next one shows a standing player, not one more frame's fall
    EXPECT_EQ(player.at(42).y, player.at(10).y);
}

struct HeldJumpCase {
    const char *name;
    fake::Script script;
    int sounds;
};

TEST_F(GameTest, HeldJumpJumpsAgainAfterEachLanding)
{
    const std::vector<HeldJumpCase> cases = {
        {"W sounds on its press only", fake::Script().HoldKey(10, 200, KEY_W), 1},
        {"gamepad button 7 sounds as each jump starts", fake::Script().HoldPad(10, 200, GAMEPAD_BUTTON_RIGHT_FACE_DOWN),
         4},
    };
    for (const HeldJumpCase &c : cases) {
        Play(c.script, 201);
        const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
        EXPECT_EQ(Landings(player, 10), (std::vector<int>{69, 128, 187})) << c.name;
        // Each landing frame jumps again at once: the next frame is in the air
        for (int landing : {69, 128, 187}) EXPECT_LT(player.at(landing + 1).y, GROUND_LINE - 10.0f) << c.name;
        EXPECT_EQ(TimesPlayed(JUMP_FILE), c.sounds) << c.name;
    }
}

struct SoundOnlyCase {
    const char *name;
    fake::Script script;
    float rise;
    int sounds;
};

TEST_F(GameTest, PressOfWInTheAirOrPausedSoundsWithoutJumping)
{
    const std::vector<SoundOnlyCase> cases = {
        {"in the air", fake::Script().Key(10, KEY_W).Key(30, KEY_W), 193.0f, 2},
        {"paused", fake::Script().Key(5, KEY_P).Key(10, KEY_W), 0.0f, 1},
        // The gamepad's jump button sounds only in a running game
        {"gamepad button 7 paused", fake::Script().Key(5, KEY_P).HoldPad(10, 12, GAMEPAD_BUTTON_RIGHT_FACE_DOWN), 0.0f,
         0},
        // Nor in the air, where it starts no jump. W pressed as the pause ends sounds without
        // jumping and the button then jumps: one sound in the frame
        {"gamepad button 7 in the air", fake::Script().Key(10, KEY_W).HoldPad(30, 32, GAMEPAD_BUTTON_RIGHT_FACE_DOWN),
         193.0f, 1},
        {"gamepad button 7 with W as the pause ends",
         fake::Script().Key(5, KEY_P).Key(10, KEY_P).Key(10, KEY_W).Pad(10, GAMEPAD_BUTTON_RIGHT_FACE_DOWN), 193.0f, 1},
    };
    for (const SoundOnlyCase &c : cases) {
        Play(c.script, 120);
        EXPECT_NEAR(HighestRise(PositionsOf(PLAYER_FILE)), c.rise, 0.5f) << c.name;
        EXPECT_EQ(TimesPlayed(JUMP_FILE), c.sounds) << c.name;
    }
}

TEST_F(GameTest, SOnTheGroundIsUndoneByTheNextFramesGroundRule)
{
    Play(fake::Script().Key(10, KEY_S), 20);

    const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
    EXPECT_NEAR(player.at(11).y - player.at(10).y, WALK_STEP, 0.01f);
    EXPECT_FLOAT_EQ(player.at(12).y, player.at(10).y);
}

struct WalkCase {
    const char *name;
    std::vector<int> keys;
    std::vector<int> buttons;
    float pixelsPerSecond;
    float frameTime = 1.0f / 60.0f;
};

TEST_F(GameTest, KeyboardAndGamepadMovementsAddUp)
{
    const std::vector<WalkCase> cases = {
        {"A", {KEY_A}, {}, -200.0f},
        {"A with gamepad left", {KEY_A}, {GAMEPAD_BUTTON_LEFT_FACE_LEFT}, -400.0f},
        {"A with D", {KEY_A, KEY_D}, {}, 0.0f},
        {"D with gamepad right", {KEY_D}, {GAMEPAD_BUTTON_LEFT_FACE_RIGHT}, 400.0f},
        {"gamepad right", {}, {GAMEPAD_BUTTON_LEFT_FACE_RIGHT}, 200.0f},
        {"gamepad left with gamepad right", {}, {GAMEPAD_BUTTON_LEFT_FACE_LEFT, GAMEPAD_BUTTON_LEFT_FACE_RIGHT}, 0.0f},
        // At 10 frames per second every control steps by the capped 1/30 s: 60 frames
        // walk two seconds' way, not six
        {"D at 10 fps", {KEY_D}, {}, 400.0f, 0.1f},
        {"gamepad right at 10 fps", {}, {GAMEPAD_BUTTON_LEFT_FACE_RIGHT}, 400.0f, 0.1f},
        {"A with gamepad left at 10 fps", {KEY_A}, {GAMEPAD_BUTTON_LEFT_FACE_LEFT}, -800.0f, 0.1f},
    };
    for (const WalkCase &c : cases) {
        fake::Script script;
        for (int key : c.keys) script.HoldKey(10, 69, key);
        for (int button : c.buttons) script.HoldPad(10, 69, button);
        fake::Setup setup;
        setup.frameTime = c.frameTime;
        Play(script, 80, setup);
        const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
        // Sixty frames are one second at 60 frames per second
        EXPECT_NEAR(player.at(70).x - player.at(10).x, c.pixelsPerSecond, 0.05f) << c.name;
    }
}

struct EdgeCase {
    int key;
    int frames;
    float endX;
};

TEST_F(GameTest, PlayerWalksOffEitherSideUnhindered)
{
    const std::vector<EdgeCase> cases = {{KEY_A, 120, 20.0f - 400.0f}, {KEY_D, 480, 20.0f + 1600.0f}};
    for (const EdgeCase &c : cases) {
        Play(fake::Script().HoldKey(0, c.frames - 1, c.key), c.frames + 1);
        const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
        EXPECT_NEAR(player.at(c.frames).x, c.endX, 0.1f);
        // Nothing on the way (pillars, platform, flag) stops it or lifts it off the ground
        for (int frame = 1; frame <= c.frames; frame++) {
            EXPECT_NEAR(std::abs(player.at(frame).x - player.at(frame - 1).x), WALK_STEP, 0.01f) << frame;
            EXPECT_NEAR(player.at(frame).y, GROUND_LINE, 0.5f) << frame;
        }
    }
}

//----------------------------------------------------------------------------------
// Pause
//----------------------------------------------------------------------------------
struct PauseToggleCase {
    const char *name;
    fake::Script script;
    std::vector<int> pausedFrames;
};

TEST_F(GameTest, PAndGamepadStartFlipThePauseOncePerFrame)
{
    const int start = GAMEPAD_BUTTON_MIDDLE_RIGHT;
    const std::vector<PauseToggleCase> cases = {
        {"P", fake::Script().Key(3, KEY_P), {3, 4, 5, 6, 7}},
        {"gamepad start", fake::Script().Pad(3, start), {3, 4, 5, 6, 7}},
        {"both in one frame", fake::Script().Key(3, KEY_P).Pad(3, start), {3, 4, 5, 6, 7}},
        {"P held is one press", fake::Script().HoldKey(3, 6, KEY_P), {3, 4, 5, 6, 7}},
        {"P, then gamepad start", fake::Script().Key(3, KEY_P).Pad(5, start), {3, 4}},
    };
    for (const PauseToggleCase &c : cases) {
        Play(c.script, 8);
        std::vector<int> paused;
        for (int frame = 0; frame < 8; frame++)
            if (TextDrawnIn("Pause", frame)) paused.push_back(frame);
        EXPECT_EQ(paused, c.pausedFrames) << c.name;
        EXPECT_EQ(fake::Calls("PauseMusicStream").size(), c.pausedFrames.size()) << c.name;
    }
}

struct SwitchFrameCase {
    const char *name;
    int frame; // the pause switches on in frame 10 and off in frame 20
    int key;
    int button;
    float dx;
    bool jumps;
};

TEST_F(GameTest, KeysActInTheFrameThePauseSwitchesOnAndTheGamepadInTheFrameItSwitchesOff)
{
    const std::vector<SwitchFrameCase> cases = {
        {"D as it switches on", 10, KEY_D, -1, WALK_STEP, false},
        {"A as it switches on", 10, KEY_A, -1, -WALK_STEP, false},
        {"W as it switches on", 10, KEY_W, -1, 0.0f, true},
        {"gamepad right as it switches on", 10, -1, GAMEPAD_BUTTON_LEFT_FACE_RIGHT, 0.0f, false},
        {"gamepad left as it switches on", 10, -1, GAMEPAD_BUTTON_LEFT_FACE_LEFT, 0.0f, false},
        {"gamepad jump as it switches on", 10, -1, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, 0.0f, false},
        {"D as it switches off", 20, KEY_D, -1, 0.0f, false},
        {"W as it switches off", 20, KEY_W, -1, 0.0f, false},
        {"gamepad right as it switches off", 20, -1, GAMEPAD_BUTTON_LEFT_FACE_RIGHT, WALK_STEP, false},
        {"gamepad left as it switches off", 20, -1, GAMEPAD_BUTTON_LEFT_FACE_LEFT, -WALK_STEP, false},
        {"gamepad jump as it switches off", 20, -1, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, 0.0f, true},
    };
    for (const SwitchFrameCase &c : cases) {
        fake::Script script = fake::Script().Key(10, KEY_P).Key(20, KEY_P);
        if (c.key >= 0) script.Key(c.frame, c.key);
        if (c.button >= 0) script.Pad(c.frame, c.button);
        Play(script, 40);
        const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
        EXPECT_NEAR(player.at(39).x - player.at(5).x, c.dx, 0.01f) << c.name;
        EXPECT_EQ(HighestRise(player) > 10.0f, c.jumps) << c.name;
    }
}

TEST_F(GameTest, PausedThroughoutTheGameStillEndsAt180Seconds)
{
    Play(fake::Script().Key(0, KEY_P), -1);

    const int timeUp = FirstFrameShowing("Time's up!");
    EXPECT_NEAR(timeUp, FULL_GAME_FRAMES, 1);
    EXPECT_TRUE(TextDrawnIn("Pause", 0));
    EXPECT_TRUE(TextDrawnIn("Pause", timeUp - 1));
    EXPECT_EQ(fake::Calls("DrawText").back().text, "Time's up!");
}

TEST_F(GameTest, PauseStopsTheEnemyButNotThePlatformOrGravity)
{
    // The jump starts in frame 5; the pause holds from frame 10 on
    Play(fake::Script().Key(5, KEY_W).Key(10, KEY_P), 200);

    const std::map<int, Vector2> enemy = PositionsOf(ENEMY_FILE);
    const std::map<int, Vector2> platform = PositionsOf(PLATFORM_FILE);
    EXPECT_LT(enemy.at(10).x, enemy.at(0).x);
    EXPECT_FLOAT_EQ(enemy.at(199).x, enemy.at(11).x);
    // The platform swings on between 450 and 600, passing an end by one step at most
    float leftmost = 1000.0f;
    float rightmost = 0.0f;
    for (int frame = 11; frame < 200; frame++) {
        leftmost = std::min(leftmost, platform.at(frame).x);
        rightmost = std::max(rightmost, platform.at(frame).x);
    }
    EXPECT_GE(rightmost, 599.0f);
    EXPECT_LE(rightmost, 601.0f);
    EXPECT_GE(leftmost, 448.0f);
    EXPECT_LE(leftmost, 451.0f);
    // The jump completes and lands as it would unpaused
    EXPECT_EQ(Landings(PositionsOf(PLAYER_FILE), 5), std::vector<int>{64});
}

//----------------------------------------------------------------------------------
// Stage one
//----------------------------------------------------------------------------------
TEST_F(GameTest, EnemyReachesAStandingPlayerAfterAbout350FramesAndStaysRemoved)
{
    Play(fake::Script(), 2000);

    const std::map<int, Vector2> enemy = PositionsOf(ENEMY_FILE);
    int removedFrame = -1;
    for (const auto &[frame, position] : enemy)
        if (removedFrame < 0 && position.x < 0.0f) removedFrame = frame;
    EXPECT_NEAR(removedFrame, 350, 5);
    EXPECT_GT(enemy.at(removedFrame - 1).x, 20.0f);
    // Just beyond the left edge for the rest of the game
    for (int frame = removedFrame; frame < 2000; frame++) ASSERT_FLOAT_EQ(enemy.at(frame).x, -32.0f) << frame;
}

TEST_F(GameTest, ContactWithTheEnemysTopAtOrAboveThePlayersChangesNothing)
{
    // Only a landing at a low frame rate sinks the player's top below the enemy's: at ten
    // frames per second, walking right, a jump from frame 18 pushed down by S comes down
    // 3 px below the enemy's top in frame 46, the first frame the two boxes touch
    fake::Setup setup;
    setup.frameTime = 0.1f;
    Play(fake::Script().HoldKey(0, 99, KEY_D).Key(18, KEY_W).HoldKey(38, 45, KEY_S), 100, setup);

    const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
    const std::map<int, Vector2> enemy = PositionsOf(ENEMY_FILE);
    ASSERT_FALSE(Overlap(player.at(45), {32, 64}, enemy.at(45), {32, 32}));
    ASSERT_GT(player.at(46).y, 645.0f);
    // Still walking when drawn in the contact's frame; only the next frame's contact,
    // from above, removes it
    EXPECT_FLOAT_EQ(enemy.at(46).x, 400.0f - 46.0f);
    ASSERT_TRUE(Overlap(player.at(46), {32, 64}, enemy.at(46), {32, 32}));
    EXPECT_FLOAT_EQ(enemy.at(47).x, -32.0f);
}

TEST_F(GameTest, EnemyWhoseTopIsLevelWithThePlayersStays)
{
    // At 32 frames per second, a jump in frame 318 with S held in frames 319 to 321 and
    // 348 brings the player's top to 645, the enemy's, just as the enemy reaches it
    fake::Setup setup;
    setup.frameTime = 1.0f / 32.0f;
    Play(fake::Script().Key(318, KEY_W).HoldKey(319, 321, KEY_S).Key(348, KEY_S), 360, setup);

    const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
    const std::map<int, Vector2> enemy = PositionsOf(ENEMY_FILE);
    ASSERT_EQ(player.at(349).y, enemy.at(349).y);
    ASSERT_TRUE(Overlap(player.at(349), {32, 64}, enemy.at(349), {32, 32}));
    EXPECT_EQ(enemy.at(349).x, 51.0f);
    // The next frame's contact, with the player back on the ground, removes it
    EXPECT_EQ(enemy.at(350).x, -32.0f);
}

struct FlagCase {
    const char *name;
    float frameTime;
    fake::Script script;
    int contact; // the first frame in which the drawn boxes touch
    float contactX;
    bool reached;
};

TEST_F(GameTest, FlagCountsOnlyFromTheLeftAndItsFrameIsStillStageOne)
{
    // Walking right, a jump in frame 312 starts at x 1060 and carries the player's
    // left edge past the flag's before its feet come down into the flag. At 40 frames
    // per second a step is 5 px and a jump in frame 200 clears the flag's top until its
    // feet come down into it with the left edges level: x 1180 is not left of the flag
    const std::vector<FlagCase> cases = {
        {"walked into from the left", 1.0f / 60.0f, fake::Script().HoldKey(0, 449, KEY_D), 339, 1150.0f, true},
        {"jumped over its left part", 1.0f / 60.0f, fake::Script().HoldKey(0, 449, KEY_D).Key(312, KEY_W), 360, 1220.0f,
         false},
        {"came down on its left edge", 1.0f / 40.0f, fake::Script().HoldKey(0, 449, KEY_D).Key(200, KEY_W), 232,
         1180.0f, false},
    };
    for (const FlagCase &c : cases) {
        fake::Setup setup;
        setup.frameTime = c.frameTime;
        Play(c.script, 450, setup);
        const int contact = FirstFlagContact();
        ASSERT_EQ(contact, c.contact) << c.name;
        EXPECT_NEAR(PositionsOf(PLAYER_FILE).at(contact).x, c.contactX, 0.05f) << c.name;
        EXPECT_EQ(StageDigit(contact), "1") << c.name;
        EXPECT_EQ(StageDigit(449), c.reached ? "2" : "1") << c.name;
        if (c.reached) {
            EXPECT_EQ(StageDigit(contact + 1), "2") << c.name;
            // The contact frame is drawn whole as stage one: pillars and the enemy's frame included
            EXPECT_EQ(RectanglesIn(contact).size(), 6u) << c.name;
        }
    }
}

// Contacts are tested in every frame, paused or not: a jump begun before the pause
// comes down during it onto the enemy, or into the flag, and counts there.
struct PausedContactCase {
    const char *name;
    fake::Script script;
};

TEST_F(GameTest, ContactsCountWhilePaused)
{
    const std::vector<PausedContactCase> cases = {
        // The enemy walks under the jumping player and stops there with the pause
        {"onto the enemy", fake::Script().Key(330, KEY_W).Key(350, KEY_P)},
        // Walking right, the jump of frame 312 is paused above the flag's left part
        {"into the flag", fake::Script().HoldKey(0, 339, KEY_D).Key(312, KEY_W).Key(340, KEY_P)},
    };
    for (const PausedContactCase &c : cases) {
        Play(c.script, 450);
        ASSERT_TRUE(TextDrawnIn("Pause", 351)) << c.name;
        ASSERT_TRUE(TextDrawnIn("Pause", 449)) << c.name;
        const std::map<int, Vector2> enemy = PositionsOf(ENEMY_FILE);
        if (std::string(c.name) == "onto the enemy") {
            // Still there as the pause began, gone before it ends
            EXPECT_GT(enemy.at(351).x, 20.0f) << c.name;
            EXPECT_FLOAT_EQ(enemy.at(449).x, -32.0f) << c.name;
        } else {
            EXPECT_EQ(StageDigit(341), "1") << c.name;
            EXPECT_EQ(StageDigit(449), "2") << c.name;
        }
    }
}

struct StageFrameCase {
    const char *name;
    fake::Script script;
    int frame;
    std::vector<std::string> drawn;
};

TEST_F(GameTest, EachStageDrawsInItsOrderAndColours)
{
    // Textures as file, x, y, width, height, tint; rectangles as x, y, width, height, colour
    const std::vector<StageFrameCase> cases = {
        {"stage one: player and enemy under the squares, rings, pillars, platform and flag",
         fake::Script(),
         0,
         {
             "ClearBackground WHITE",
             "DrawTexture pilt/taust.png 0 0 1920 1080 WHITE",
             "DrawRectangle 0 695 500 30 DARKBROWN",
             "DrawRectangle 0 680 500 30 LIME",
             "DrawRectangle 700 695 590 30 DARKBROWN",
             "DrawRectangle 700 680 590 30 LIME",
             "DrawTextureV pilt/mangija.png 20 620 32 64 WHITE",
             "DrawTextureV pilt/vaenlane.png 400 645 32 32 WHITE",
             "DrawTexture pilt/ruut.png 200 538 32 32 WHITE",
             "DrawTexture pilt/ruut.png 232 538 32 32 WHITE",
             "DrawTexture pilt/ruut.png 264 538 32 32 WHITE",
             "DrawTexture pilt/ring.png 200 488 32 32 WHITE",
             "DrawTexture pilt/ring.png 232 488 32 32 WHITE",
             "DrawTexture pilt/ring.png 264 488 32 32 WHITE",
             "DrawRectangle 400 530 100 150 MAROON",
             "DrawRectangle 700 530 100 150 MAROON",
             "DrawTexture pilt/platvorm.png 450 495 100 22 WHITE",
             "DrawTexture pilt/finislipp.png 1180 560 64 128 WHITE",
             "DrawText Score: 0 0 32 WHITE",
             "DrawText Level: 1155 0 32 BLACK",
             "DrawText 1 1255 0 32 BLACK",
             "DrawText Time Remaining: 180.0 seconds 812 40 32 BLACK",
         }},
        {"stage two: player and flag under the ground and the shapes",
         fake::Script().HoldKey(0, 399, KEY_D),
         400,
         {
             "ClearBackground WHITE",
             "DrawTexture pilt/taust.png 0 0 1920 1080 WHITE",
             "DrawTextureV pilt/mangija.png 1353.33 620.44 32 64 WHITE",
             "DrawTexture pilt/finislipp.png 1180 560 64 128 WHITE",
             "DrawRectangle 0 695 1280 30 DARKBROWN",
             "DrawRectangle 0 680 1280 30 LIME",
             "DrawRectangle 200 530 30 120 MAROON",
             "DrawRectangle 400 530 30 120 MAROON",
             "DrawRectangle 200 650 230 30 MAROON",
             "DrawRectangle 600 560 40 120 MAROON",
             "DrawRectangle 640 500 40 180 MAROON",
             "DrawRectangle 680 460 40 220 MAROON",
             "DrawRectangle 720 420 40 260 MAROON",
             "DrawRectangle 760 380 40 300 MAROON",
             "DrawRectangle 800 170 40 510 MAROON",
             "DrawRectangle 500 0 40 200 MAROON",
             "DrawRectangle 500 200 120 40 MAROON",
             "DrawRectangle 800 160 400 20 MAROON",
             "DrawRectangle 1000 270 280 20 MAROON",
             "DrawText Score: 0 0 32 WHITE",
             "DrawText Level: 1155 0 32 BLACK",
             "DrawText 2 1255 0 32 BLACK",
             "DrawText Time Remaining: 173.3 seconds 812 40 32 BLACK",
         }},
    };
    for (const StageFrameCase &c : cases) {
        Play(c.script, c.frame + 1);
        EXPECT_EQ(DrawnIn(c.frame), c.drawn) << c.name;
    }
}

TEST_F(GameTest, PlatformSwingsAt100PxPerSecondAndTurnsOnReachingEachEnd)
{
    // At 32 frames per second a step is exactly 3.125 px and both ends are met exactly;
    // the platform is drawn at whole pixels
    fake::Setup setup;
    setup.frameTime = 1.0f / 32.0f;
    Play(fake::Script(), 200, setup);

    const std::map<int, Vector2> platform = PositionsOf(PLATFORM_FILE);
    const std::vector<std::pair<int, float>> expected = {
        {0, 450.0f},  {1, 453.0f},  {16, 500.0f}, {47, 596.0f}, {48, 600.0f},
        {49, 596.0f}, {95, 453.0f}, {96, 450.0f}, {97, 453.0f}, {144, 600.0f},
    };
    for (auto [frame, x] : expected) EXPECT_EQ(platform.at(frame).x, x) << frame;
}

//----------------------------------------------------------------------------------
// Stage two
//----------------------------------------------------------------------------------
TEST_F(GameTest, StageTwoDrawsTheFullGroundAndThirteenShapesOnly)
{
    // Into the flag, back through it and into it again
    Play(fake::Script().HoldKey(0, 399, KEY_D).HoldKey(400, 499, KEY_A).HoldKey(500, 599, KEY_D), 600);

    const int first = FirstFlagContact() + 1;
    const std::vector<Rect> expected = {
        {0, 695, 1280, 30},  {0, 680, 1280, 30},  {200, 530, 30, 120}, {400, 530, 30, 120}, {200, 650, 230, 30},
        {600, 560, 40, 120}, {640, 500, 40, 180}, {680, 460, 40, 220}, {720, 420, 40, 260}, {760, 380, 40, 300},
        {800, 170, 40, 510}, {500, 0, 40, 200},   {500, 200, 120, 40}, {800, 160, 400, 20}, {1000, 270, 280, 20},
    };
    std::vector<std::string> colors = {"DARKBROWN", "LIME"};
    colors.insert(colors.end(), 13, "MAROON");
    for (int frame = first; frame < 600; frame++) {
        ASSERT_EQ(StageDigit(frame), "2") << frame;
        ASSERT_EQ(RectanglesIn(frame), expected) << frame;
        ASSERT_EQ(RectangleColorsIn(frame), colors) << frame;
    }
    // Background, player and flag only: no enemy, squares, rings or platform
    const std::vector<std::string> textures = TexturesIn(first);
    ASSERT_EQ(textures.size(), 3u);
    EXPECT_EQ(textures[0], std::string(BACKGROUND_FILE) + " 0 0");
    EXPECT_EQ(textures[1].rfind(PLAYER_FILE, 0), 0u);
    EXPECT_EQ(textures[2], std::string(FLAG_FILE) + " 1180 560");
    EXPECT_TRUE(fake::Calls("PlaySound").empty());
}

TEST_F(GameTest, MusicIsFedOnlyInStageOneAndPausesWithTheGame)
{
    // Paused once in each stage
    Play(fake::Script().HoldKey(0, 399, KEY_D).Key(100, KEY_P).Key(102, KEY_P).Key(450, KEY_P).Key(452, KEY_P), 500);

    const int music = ResourceId(fake::Kind::Music, MUSIC_FILE);
    const int first = FirstFlagContact() + 1;
    ASSERT_GT(first, 300);
    std::map<int, int> updates;
    for (const fake::Call &call : fake::Calls("UpdateMusicStream"))
        if (int(call.args[0]) == music) updates[call.frame]++;
    std::map<int, bool> audible = AudibleAtPresents(music);
    for (int frame = 0; frame < 500; frame++) {
        const bool stageOne = frame < first;
        ASSERT_EQ(updates[frame], stageOne ? 1 : 0) << frame;
        // Silent while paused, sounding again from the frame in which the pause ends
        if (stageOne) {
            ASSERT_EQ(audible[frame], frame != 100 && frame != 101) << frame;
        }
    }
    EXPECT_EQ(fake::MusicStream(music).rewinds, 0);
}

//----------------------------------------------------------------------------------
// HUD
//----------------------------------------------------------------------------------
TEST_F(GameTest, TimeLineStaysInPlaceAndNeverShowsANegativeValue)
{
    Play(fake::Script(), -1);

    std::set<double> xs;
    std::set<std::string> lengths;
    std::vector<std::string> lines;
    for (const fake::Call &call : fake::Calls("DrawText"))
        if (call.text.rfind("Time Remaining: ", 0) == 0) {
            xs.insert(call.args[0]);
            lines.push_back(call.text);
        }
    // One line in every frame, the time-up's frames included
    ASSERT_EQ(lines.size(), fake::Calls("BeginDrawing").size());
    EXPECT_EQ(xs.size(), 1u);
    EXPECT_EQ(lines.front(), "Time Remaining: 180.0 seconds");
    EXPECT_EQ(lines.back(), "Time Remaining: 0.0 seconds");
    for (const std::string &line : lines) ASSERT_EQ(line.find('-'), std::string::npos) << line;
    // The number shrank through two digits and one
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Time Remaining: 10.0 seconds"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Time Remaining: 9.9 seconds"), lines.end());
}

struct LanguageCase {
    int language;
    const char *score;
    const char *level;
    const char *time;
    int timeX; // the width of the unformatted row, not of the line, sets it
    const char *pause;
    const char *timeUp;
};

TEST_F(GameTest, HudPauseAndTimeUpTextsInBothLanguages)
{
    const std::vector<LanguageCase> cases = {
        {0, "Punktid:", "Tase:", "Aeg jäänud: 180.0 sekundid", 860, "Paus", "Aeg lõppes"},
        {1, "Score:", "Level:", "Time Remaining: 180.0 seconds", 812, "Pause", "Time's up!"},
    };
    for (const LanguageCase &c : cases) {
        currentLanguage = c.language;
        // A game of 180 frames, paused in frames 5 and 6
        fake::Setup setup;
        setup.frameTime = 1.0f;
        Play(fake::Script().Key(5, KEY_P).Key(7, KEY_P), -1, setup);

        const std::vector<fake::Call> hud = CallsIn("DrawText", 0);
        ASSERT_EQ(hud.size(), 4u);
        const std::vector<std::string> expected = {c.score, c.level, "1", c.time};
        const std::vector<std::vector<double>> places = {
            {0, 0, 32}, {1155, 0, 32}, {1255, 0, 32}, {double(c.timeX), 40, 32}};
        for (size_t i = 0; i < hud.size(); i++) {
            EXPECT_EQ(hud[i].text, expected[i]);
            EXPECT_EQ(hud[i].args, places[i]) << hud[i].text;
            EXPECT_EQ(hud[i].colors[0].r, i == 0 ? 255 : 0) << hud[i].text; // only the score label is white
        }
        const std::vector<double> banner = {740, 310, 48};
        for (int frame : {5, 6}) {
            const fake::Call pause = CallsIn("DrawText", frame).back();
            EXPECT_EQ(pause.text, c.pause);
            EXPECT_EQ(pause.args, banner);
        }
        EXPECT_FALSE(TextDrawnIn(c.pause, 7));
        EXPECT_EQ(fake::Calls("DrawText").back().text, c.timeUp);
        EXPECT_EQ(fake::Calls("DrawText").back().args, banner);
    }
}

//----------------------------------------------------------------------------------
// Ways out
//----------------------------------------------------------------------------------
// The last frame the game played, before its time-up
int LastPlayedFrame()
{
    return FirstFrameShowing("Time's up!") - 1;
}

TEST_F(GameTest, TimeUpShowsItsTextOverTheLastPictureForTwoSecondsWithTheDeathSound)
{
    // Ten frames a second: 1800 frames of play, then the time-up's
    fake::Setup setup;
    setup.frameTime = 0.1f;
    Play(fake::Script().HoldKey(0, 99, KEY_D), -1, setup);

    const int last = LastPlayedFrame();
    ASSERT_NEAR(last, 1799, 1);
    std::vector<int> shown;
    for (int frame = last + 1; frame <= fake::Frame(); frame++)
        if (TextDrawnIn("Time's up!", frame)) shown.push_back(frame);
    // Two seconds of frames, the last one left open for the menu's EndDrawing
    ASSERT_EQ(shown.size(), 21u);
    EXPECT_EQ(shown.back(), fake::Frame());
    EXPECT_TRUE(fake::Calls("DrawText").back().drawingOpen);
    for (int frame : shown) {
        // The last picture stands still under the text, its clock at 0.0
        ASSERT_EQ(TexturesIn(frame), TexturesIn(last)) << frame;
        ASSERT_EQ(RectanglesIn(frame), RectanglesIn(last)) << frame;
        ASSERT_TRUE(TextDrawnIn("Time Remaining: 0.0 seconds", frame)) << frame;
        const fake::Call text = CallsIn("DrawText", frame).back();
        ASSERT_EQ(text.text, "Time's up!");
        ASSERT_EQ(text.args, (std::vector<double>{740, 310, 48}));
        ASSERT_EQ(text.colors[0].g, 255);
    }

    // The music stops and the death sound starts as the text appears; nothing feeds
    // the music again, and nothing is released before the two seconds are over
    const int music = ResourceId(fake::Kind::Music, MUSIC_FILE);
    const int death = ResourceId(fake::Kind::Sound, DEATH_FILE);
    std::vector<std::string> sequence;
    for (const fake::Call &call : fake::Calls()) {
        if (call.frame <= last || call.args.empty()) continue;
        const int id = int(call.args[0]);
        if (call.name == "EndDrawing") {
            ASSERT_EQ(std::count(call.args.begin(), call.args.end(), music), 0) << call.frame;
        } else if (id == music || id == death) {
            sequence.push_back(call.name + (id == music ? " music" : " death"));
        }
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"StopMusicStream music", "PlaySound death", "UnloadMusicStream music",
                                                  "UnloadSound death"}));
    const std::vector<fake::Call> unloads = CallsIn("UnloadSound", fake::Frame());
    EXPECT_EQ(unloads.size(), 2u);
    EXPECT_TRUE(fake::Unreleased().empty());
    EXPECT_TRUE(fake::ReleasedTwice().empty());
}

TEST_F(GameTest, CloseRequestDuringTheTimeUpLeavesAtOnce)
{
    fake::Setup setup;
    setup.frameTime = 0.1f;
    Play(fake::Script(), 1805, setup);

    ASSERT_EQ(LastPlayedFrame(), 1799);
    // The text showed until the request; the request's frame draws nothing and releases everything
    EXPECT_TRUE(TextDrawnIn("Time's up!", 1804));
    EXPECT_EQ(fake::Frame(), 1805);
    EXPECT_EQ(CountCallsIn("BeginDrawing", 1805), 0);
    EXPECT_FALSE(fake::Calls().back().drawingOpen);
    EXPECT_TRUE(fake::Unreleased().empty());
    EXPECT_TRUE(fake::ReleasedTwice().empty());
}

TEST(GameFromMenuTest, TimeUpTextIsPresentedByTheMenusEndDrawing)
{
    const int click = program::FIRST_MENU_FRAME + 2;
    fake::Script script = program::StartInEstonian();
    script.Click(click, 400, 200);
    program::Quit(script, click + 188);
    fake::Setup setup;
    setup.frameTime = 1.0f;
    EXPECT_EQ(program::Run(script, setup), 0);

    // At a second a frame: the game's last frame, then two seconds of the text, the
    // last of them presented by the menu's EndDrawing
    EXPECT_EQ(PositionsOf(PLAYER_FILE).rbegin()->first, click + 182);
    EXPECT_EQ(FirstFrameShowing("Aeg lõppes"), click + 180);
    const std::vector<fake::Call> &calls = fake::Calls();
    size_t text = calls.size();
    while (text > 0 && calls[text - 1].text != "Aeg lõppes") text--;
    ASSERT_GT(text, 0u);
    EXPECT_EQ(calls[text - 1].frame, click + 182);
    size_t next = text;
    while (calls[next].name != "BeginDrawing" && calls[next].name != "EndDrawing") next++;
    EXPECT_EQ(calls[next].name, "EndDrawing");
    // The menu goes on with its next frame
    bool menuDrawn = false;
    for (size_t i = next + 1; i < calls.size() && calls[i].frame == click + 183; i++)
        menuDrawn = menuDrawn || calls[i].text == "Alusta mäng";
    EXPECT_TRUE(menuDrawn);
    EXPECT_EQ(program::QuestionFrames(), std::vector<int>{click + 188});
}

struct CloseCase {
    const char *name;
    bool paused;
    bool escape;
};

TEST(GameFromMenuTest, CloseRequestReturnsToTheMenuWithoutAsking)
{
    const std::vector<CloseCase> cases = {
        {"Escape", false, true},
        {"Escape while paused", true, true},
        {"close control", false, false},
        {"close control while paused", true, false},
    };
    const int click = program::FIRST_MENU_FRAME + 2;
    for (const CloseCase &c : cases) {
        fake::Script script = program::StartInEstonian();
        script.Click(click, 400, 200);
        if (c.paused) script.Key(click + 4, KEY_P);
        if (c.escape)
            script.Key(click + 8, KEY_ESCAPE);
        else
            script.Close(click + 8);
        program::Quit(script, click + 12);
        EXPECT_EQ(program::Run(script), 0) << c.name;

        EXPECT_EQ(program::QuestionFrames(), std::vector<int>{click + 12}) << c.name;
        // The game drew frames up to the request; the menu drew the frames after it
        EXPECT_EQ(PositionsOf(PLAYER_FILE).rbegin()->first, click + 7) << c.name;
        for (int frame = click + 9; frame < click + 12; frame++) {
            EXPECT_EQ(CountCallsIn("DrawRectangleRounded", frame), 2) << c.name << " " << frame;
        }
        // Neither stopped nor sounded: the close way out only releases
        EXPECT_TRUE(fake::Calls("StopMusicStream").empty()) << c.name;
        EXPECT_EQ(TimesPlayed(DEATH_FILE), 0) << c.name;
        EXPECT_TRUE(fake::Unreleased().empty()) << c.name;
        EXPECT_TRUE(fake::ReleasedTwice().empty()) << c.name;
    }
}

// The first frames of a game as "name [drawing args]", texture ids as file names
std::vector<std::string> OpeningFrames(size_t gameStart, int frames)
{
    std::vector<std::string> lines;
    const std::vector<fake::Call> &calls = fake::Calls();
    for (size_t i = gameStart; i < calls.size() && frames > 0; i++) {
        const fake::Call &call = calls[i];
        std::string line = call.name + " " + call.text;
        if (IsDrawing(call)) line = Describe(call);
        lines.push_back(line);
        if (call.name == "EndDrawing") frames--;
    }
    return lines;
}

TEST(GameFromMenuTest, SecondGameStartsFromEveryStartValue)
{
    const int first = program::FIRST_MENU_FRAME + 2;
    const int second = first + 440;
    fake::Script script = program::StartInEstonian();
    // The first game reaches stage two, removes the enemy, jumps and pauses
    script.Click(first, 400, 200)
        .HoldKey(first + 10, first + 410, KEY_D)
        .Key(first + 415, KEY_W)
        .Key(first + 420, KEY_P)
        .Key(first + 430, KEY_ESCAPE);
    script.Click(second, 400, 200).Key(second + 20, KEY_ESCAPE);
    program::Quit(script, second + 24);
    program::Run(script);

    std::vector<size_t> starts;
    for (size_t i = 0; i < fake::Calls().size(); i++)
        if (fake::Calls()[i].name == "LoadPicturePartFromMemory" && fake::Calls()[i].text == PLAYER_FILE)
            starts.push_back(i);
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_TRUE(TextDrawnIn("Paus", first + 429));
    ASSERT_EQ(StageDigit(first + 429), "2");

    const std::vector<std::string> firstGame = OpeningFrames(starts[0], 10);
    EXPECT_EQ(OpeningFrames(starts[1], 10), firstGame);
    EXPECT_NE(std::find(firstGame.begin(), firstGame.end(), "DrawText Aeg jäänud: 180.0 sekundid 860 40 32 BLACK"),
              firstGame.end());
}

TEST(GameFromMenuTest, EveryGameReleasesAllItLoadedOnEitherWayOut)
{
    // Three games: to the time-up, closed while playing, closed during the time-up's text
    const int first = program::FIRST_MENU_FRAME + 2;
    const int second = first + 185;
    const int third = second + 15;
    fake::Script script = program::StartInEstonian();
    script.Click(first, 400, 200).Click(second, 400, 200).Key(second + 10, KEY_ESCAPE);
    script.Click(third, 400, 200).Key(third + 181, KEY_ESCAPE);
    program::Quit(script, third + 185);
    fake::Setup setup;
    setup.frameTime = 1.0f;
    program::Run(script, setup);

    ASSERT_EQ(ResourceIds(fake::Kind::Sound, DEATH_FILE).size(), 3u);
    ASSERT_EQ(fake::Calls("PlaySound").size(), 2u);
    ASSERT_TRUE(TextDrawnIn("Aeg lõppes", third + 180));

    // Each game's resources are released within the game, before the menu draws again
    std::set<int> gameIds;
    for (const std::string file :
         {PLAYER_FILE, ENEMY_FILE, PLATFORM_FILE, FLAG_FILE, MUSIC_FILE, JUMP_FILE, DEATH_FILE})
        for (fake::Kind kind : {fake::Kind::Texture, fake::Kind::Image, fake::Kind::Sound, fake::Kind::Music})
            for (int id : ResourceIds(kind, file)) gameIds.insert(id);
    std::set<int> loaded;
    for (const fake::Call &call : fake::Calls()) {
        if (call.name.rfind("Load", 0) == 0 && !call.args.empty() && gameIds.count(int(call.args.back())) > 0)
            loaded.insert(int(call.args.back()));
        if (call.name.rfind("Unload", 0) == 0) loaded.erase(int(call.args[0]));
        if (call.name == "DrawText" && call.text == "Alusta mäng") {
            ASSERT_TRUE(loaded.empty()) << call.frame;
        }
    }
    EXPECT_TRUE(fake::Unreleased().empty());
    EXPECT_TRUE(fake::ReleasedTwice().empty());
}

//----------------------------------------------------------------------------------
// Other window sizes
//----------------------------------------------------------------------------------
struct SizeCase {
    int width;
    int height;
    std::vector<Rect> stageOne;        // ground parts, then pillars
    std::vector<std::string> textures; // stage one's frame 0
    std::vector<double> hudX;          // level label, digit, time line
    std::vector<Rect> stageTwoGround;
};

TEST_F(GameTest, GroundFlagAndHudFollowTheWindowSize)
{
    const std::string bg = std::string(BACKGROUND_FILE) + " 0 0";
    const std::vector<SizeCase> cases = {
        {1920,
         1080,
         {{0, 1055, 820, 30},
          {0, 1040, 820, 30},
          {1340, 1055, 910, 30},
          {1340, 1040, 910, 30},
          {400, 890, 100, 150},
          {700, 890, 100, 150}},
         {bg, "pilt/mangija.png 20 980", "pilt/vaenlane.png 400 1005", "pilt/ruut.png 200 898", "pilt/ruut.png 232 898",
          "pilt/ruut.png 264 898", "pilt/ring.png 200 848", "pilt/ring.png 232 848", "pilt/ring.png 264 848",
          "pilt/platvorm.png 450 855", "pilt/finislipp.png 1820 920"},
         {1795, 1895, 1452},
         {{0, 1055, 1920, 30}, {0, 1040, 1920, 30}}},
        {1024,
         600,
         {{0, 575, 372, 30},
          {0, 560, 372, 30},
          {444, 575, 462, 30},
          {444, 560, 462, 30},
          {400, 410, 100, 150},
          {700, 410, 100, 150}},
         {bg, "pilt/mangija.png 20 500", "pilt/vaenlane.png 400 525", "pilt/ruut.png 200 418", "pilt/ruut.png 232 418",
          "pilt/ruut.png 264 418", "pilt/ring.png 200 368", "pilt/ring.png 232 368", "pilt/ring.png 264 368",
          "pilt/platvorm.png 450 375", "pilt/finislipp.png 924 440"},
         {899, 999, 556},
         {{0, 575, 1024, 30}, {0, 560, 1024, 30}}},
    };

    // Stage two's shapes at 720 px, to compare against
    Play(fake::Script().HoldKey(0, 399, KEY_D), 400);
    const std::vector<Rect> stageTwoAt720 = RectanglesIn(399);
    const std::vector<Rect> shapesAt720(stageTwoAt720.begin() + 2, stageTwoAt720.end());
    ASSERT_EQ(shapesAt720.size(), 13u);

    for (const SizeCase &c : cases) {
        fake::Setup setup;
        setup.screenWidth = c.width;
        setup.screenHeight = c.height;
        Play(fake::Script().HoldKey(0, 599, KEY_D), 600, setup);
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);

        EXPECT_EQ(RectanglesIn(0), c.stageOne) << size;
        EXPECT_EQ(TexturesIn(0), c.textures) << size;
        const std::vector<fake::Call> hud = CallsIn("DrawText", 0);
        ASSERT_EQ(hud.size(), 4u) << size;
        EXPECT_EQ((std::vector<double>{hud[1].args[0], hud[2].args[0], hud[3].args[0]}), c.hudX) << size;

        ASSERT_EQ(StageDigit(599), "2") << size;
        const std::vector<Rect> stageTwo = RectanglesIn(599);
        ASSERT_EQ(stageTwo.size(), 15u) << size;
        EXPECT_EQ(std::vector<Rect>(stageTwo.begin(), stageTwo.begin() + 2), c.stageTwoGround) << size;
        // The shapes keep their x and size; all but the hanging bar and its foot keep
        // their distance from the bottom edge
        for (size_t i = 0; i < shapesAt720.size(); i++) {
            Rect expected = shapesAt720[i];
            if (i != 9 && i != 10) expected.y += c.height - 720;
            EXPECT_EQ(stageTwo[i + 2], expected) << size << " shape " << i + 1;
        }
    }
}

//----------------------------------------------------------------------------------
// Long frames
//----------------------------------------------------------------------------------
struct FrameTimeCase {
    const char *name;
    float seconds;
    bool once; // one long frame at a moment that matters, 60 frames per second around it
};

const std::vector<FrameTimeCase> FRAME_TIMES = {
    {"60 fps", 1.0f / 60.0f, false}, {"10 fps", 0.1f, false},         {"5 fps", 0.2f, false},
    {"2 fps", 0.5f, false},          {"one 0.5 s frame", 0.5f, true},
};

fake::Script WithFrameTimes(fake::Script script, const FrameTimeCase &c, int longFrame)
{
    if (c.once) return script.FrameTime(longFrame, longFrame, c.seconds);
    return script.FrameTime(0, 1000, c.seconds);
}

TEST_F(GameTest, StandingPlayerAndPlatformKeepTheirPlacesAtAnyFrameRate)
{
    for (const FrameTimeCase &c : FRAME_TIMES) {
        Play(WithFrameTimes(fake::Script(), c, 20), 60);
        float lowest = 0.0f;
        float highest = 1000.0f;
        for (const auto &[frame, position] : PositionsOf(PLAYER_FILE)) {
            lowest = std::max(lowest, position.y);
            highest = std::min(highest, position.y);
        }
        // At most one short frame's fall below the line before the ground rule lifts it
        EXPECT_GE(highest, GROUND_LINE) << c.name;
        EXPECT_LT(lowest, GROUND_LINE + 2.0f) << c.name;
        // The platform passes an end of its path by one short frame's step at most
        float leftmost = 1000.0f;
        float rightmost = 0.0f;
        for (const auto &[frame, position] : PositionsOf(PLATFORM_FILE)) {
            leftmost = std::min(leftmost, position.x);
            rightmost = std::max(rightmost, position.x);
        }
        EXPECT_GE(leftmost, 446.0f) << c.name;
        EXPECT_LE(rightmost, 604.0f) << c.name;
    }
}

TEST_F(GameTest, JumpStillRisesAndLandsAtAnyFrameRate)
{
    for (const FrameTimeCase &c : FRAME_TIMES) {
        // The long frame is the jump's first
        Play(WithFrameTimes(fake::Script().Key(10, KEY_W), c, 10), 200);
        const std::map<int, Vector2> player = PositionsOf(PLAYER_FILE);
        EXPECT_GT(HighestRise(player), 180.0f) << c.name;
        EXPECT_LT(HighestRise(player), 201.0f) << c.name;
        EXPECT_EQ(Landings(player, 10).size(), 1u) << c.name;
    }
}

TEST_F(GameTest, WalkingReachesTheFlagAtAnyFrameRate)
{
    for (const FrameTimeCase &c : FRAME_TIMES) {
        // At 60 frames per second the walk touches the flag in frame 339; the long frame comes just before
        Play(WithFrameTimes(fake::Script().HoldKey(0, 399, KEY_D), c, 338), 400);
        EXPECT_GT(FirstFlagContact(), 0) << c.name;
        bool stageTwo = false;
        for (int frame = 0; frame < 400; frame++) stageTwo = stageTwo || StageDigit(frame) == "2";
        EXPECT_TRUE(stageTwo) << c.name;
    }
}

} // namespace
