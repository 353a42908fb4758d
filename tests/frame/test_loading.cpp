// The game's loading helpers for sounds, music and pictures: a WAV is held against its
// size before raylib sees it, a sound or stream of no sample frames is treated as
// missing, and a refused picture as a missing one.

#include "raylib_double.h"

#include "game/game.h"
#include "program.h"
#include "record.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace record;
using Bytes = std::vector<unsigned char>;

constexpr const char *DEATH_FILE = "sfx/495541__pundar__retro-death.wav";
constexpr const char *JUMP_FILE = "sfx/362328__kelmo__platform-jump.mp3";
constexpr const char *GAME_MUSIC_FILE = "muusika/mangu.mp3";
constexpr const char *MENU_MUSIC_FILE = "muusika/esialgne.mp3";

// Offsets into fake::TinyWave(): the format chunk's fields, the data chunk's size
constexpr size_t FORMAT = 20;
constexpr size_t CHANNELS = 22;
constexpr size_t SAMPLE_RATE = 24;
constexpr size_t BLOCK_ALIGN = 32;
constexpr size_t BITS = 34;
constexpr size_t DATA_SIZE = 40;
constexpr size_t SAMPLES = 44;

void PutLE(Bytes &bytes, size_t at, uint32_t value, int length)
{
    for (int i = 0; i < length; i++) bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

// A WAV's format fields set to IEEE float samples of the given width
void PutFloatFormat(Bytes &bytes, uint32_t bits)
{
    PutLE(bytes, FORMAT, 3, 2);
    PutLE(bytes, BLOCK_ALIGN, bits / 8, 2);
    PutLE(bytes, BITS, bits, 2);
}

struct WaveCase {
    const char *name;
    std::function<void(Bytes &)> damage;
    bool loadable;
};

TEST(SoundCheckTest, WaveTable)
{
    const std::vector<WaveCase> cases = {
        {"intact", [](Bytes &) {}, true},
        {"one frame", [](Bytes &w) { w = fake::TinyWave(1); }, true},
        // The death sound cut to its header: raylib would mix it by dividing by 0
        {"header alone, no frame", [](Bytes &w) { w = fake::TinyWave(0); }, false},
        {"data shorter than a frame", [](Bytes &w) { PutLE(w, DATA_SIZE, 1, 4); }, false},
        {"empty", [](Bytes &w) { w.clear(); }, false},
        {"cut inside the header", [](Bytes &w) { w.resize(30); }, false},
        {"not RIFF", [](Bytes &w) { w[0] = 'X'; }, false},
        // More frames claimed than the file holds: raylib sizes its buffer from the claim
        {"data one byte longer than the file", [](Bytes &w) { PutLE(w, DATA_SIZE, 201, 4); }, false},
        {"data claiming 4 GiB", [](Bytes &w) { PutLE(w, DATA_SIZE, 0xfffffffe, 4); }, false},
        {"cut to half", [](Bytes &w) { w.resize(w.size() / 2); }, false},
        // MS-ADPCM with a block alignment of 1: dr_wav's frame count underflows
        {"MS-ADPCM, block align 1",
         [](Bytes &w) {
             PutLE(w, FORMAT, 2, 2);
             PutLE(w, BLOCK_ALIGN, 1, 2);
             PutLE(w, BITS, 4, 2);
         },
         false},
        {"block align not channels x bits", [](Bytes &w) { PutLE(w, BLOCK_ALIGN, 4, 2); }, false},
        {"no channels", [](Bytes &w) { PutLE(w, CHANNELS, 0, 2); }, false},
        {"eight channels",
         [](Bytes &w) {
             PutLE(w, CHANNELS, 8, 2);
             PutLE(w, BLOCK_ALIGN, 16, 2);
         },
         true},
        {"nine channels",
         [](Bytes &w) {
             PutLE(w, CHANNELS, 9, 2);
             PutLE(w, BLOCK_ALIGN, 18, 2);
         },
         false},
        {"12-bit samples", [](Bytes &w) { PutLE(w, BITS, 12, 2); }, false},
        {"32-bit float", [](Bytes &w) { PutFloatFormat(w, 32); }, true},
        // A NaN sample reaches dr_wav's float-to-integer cast, undefined for it
        {"32-bit float, one NaN sample",
         [](Bytes &w) {
             PutFloatFormat(w, 32);
             PutLE(w, SAMPLES + 40, 0x7fc00001, 4);
         },
         false},
        {"64-bit float, one NaN sample",
         [](Bytes &w) {
             PutFloatFormat(w, 64);
             PutLE(w, SAMPLES + 100, 0x7ff80000, 4);
         },
         false},
        // dr_wav clamps infinities to full scale
        {"32-bit float, infinite samples",
         [](Bytes &w) {
             PutFloatFormat(w, 32);
             PutLE(w, SAMPLES, 0x7f800000, 4);
             PutLE(w, SAMPLES + 4, 0xff800000, 4);
         },
         true},
        // The death sound claiming 5 Hz: raylib's conversion to the device's rate
        // stretches it past the buffer it sizes in 32 bits
        {"5 Hz", [](Bytes &w) { PutLE(w, SAMPLE_RATE, 5, 4); }, false},
        {"3999 Hz", [](Bytes &w) { PutLE(w, SAMPLE_RATE, 3999, 4); }, false},
        {"4000 Hz", [](Bytes &w) { PutLE(w, SAMPLE_RATE, 4000, 4); }, true},
        {"384000 Hz", [](Bytes &w) { PutLE(w, SAMPLE_RATE, 384000, 4); }, true},
        {"384001 Hz", [](Bytes &w) { PutLE(w, SAMPLE_RATE, 384001, 4); }, false},
        // At a device's highest rate, 384 kHz, 20 minutes at 4 kHz are 3.7 GB converted;
        // 24 minutes no longer fit the 4 GiB that raylib's 32-bit size holds
        {"20 minutes at 4 kHz",
         [](Bytes &w) {
             w = fake::TinyWave(20 * 60 * 4000);
             PutLE(w, SAMPLE_RATE, 4000, 4);
         },
         true},
        {"24 minutes at 4 kHz",
         [](Bytes &w) {
             w = fake::TinyWave(24 * 60 * 4000);
             PutLE(w, SAMPLE_RATE, 4000, 4);
         },
         false},
        // A chunk before the format is passed over; a format after the data is not read
        {"data before the format",
         [](Bytes &w) {
             Bytes moved(w.begin(), w.begin() + 12);
             moved.insert(moved.end(), w.begin() + 36, w.end());
             moved.insert(moved.end(), w.begin() + 12, w.begin() + 36);
             w = moved;
         },
         false},
        {"a list chunk first",
         [](Bytes &w) {
             const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
             w.insert(w.begin() + 12, list.begin(), list.end());
         },
         true},
        {"a chunk longer than the file first",
         [](Bytes &w) {
             w.insert(w.begin() + 12, {'j', 'u', 'n', 'k', 0xff, 0xff, 0xff, 0x7f});
         },
         false},
    };
    for (const WaveCase &c : cases) {
        Bytes wave = fake::TinyWave();
        c.damage(wave);
        EXPECT_EQ(WaveDataLoadable(wave.data(), static_cast<int>(wave.size())), c.loadable) << c.name;
    }
    EXPECT_FALSE(WaveDataLoadable(nullptr, 0));
}

// A refused or silent sound is released at once and never reaches raylib's mixer: the
// game plays the empty Sound, which raylib passes over.
struct SilentCase {
    const char *name;
    fake::Setup setup;
};

fake::Setup WithBytes(const char *file, const Bytes &bytes)
{
    fake::Setup setup;
    setup.fileBytes[file] = bytes;
    return setup;
}

fake::Setup WithSilent(const char *file)
{
    fake::Setup setup;
    setup.silentFiles.insert(file);
    return setup;
}

TEST(SoundCheckTest, ASoundOfNoFramesIsNeverPlayed)
{
    Bytes claimsTooMuch = fake::TinyWave();
    PutLE(claimsTooMuch, DATA_SIZE, 0x7ffffff0, 4);
    const std::vector<SilentCase> cases = {
        {"death sound cut to its header", WithBytes(DEATH_FILE, fake::TinyWave(0))},
        {"death sound claiming more than it holds", WithBytes(DEATH_FILE, claimsTooMuch)},
        {"death sound decoding to nothing", WithSilent(DEATH_FILE)},
    };
    for (const SilentCase &c : cases) {
        currentLanguage = 1;
        fake::Reset(c.setup, fake::Script());
        RunGame(); // plays to the time-up, which plays the death sound

        std::vector<double> played;
        for (const fake::Call &call : fake::Calls("PlaySound")) played.push_back(call.args[0]);
        EXPECT_EQ(played, std::vector<double>{0}) << c.name;
        for (const auto &[id, resource] : fake::Resources())
            if (resource.path == DEATH_FILE && resource.kind == fake::Kind::Sound) {
                // Loaded only when its header passed, and then released before the game began
                EXPECT_EQ(resource.releases, 1) << c.name;
            }
        EXPECT_EQ(fake::Unreleased(), std::vector<std::string>{}) << c.name;
    }

    // The jump sound (an MP3) the same way, and the intact death sound still plays
    currentLanguage = 1;
    fake::Reset(WithSilent(JUMP_FILE), fake::Script().Key(5, KEY_W).Close(10));
    RunGame();
    ASSERT_EQ(fake::Calls("PlaySound").size(), 1u);
    EXPECT_EQ(fake::Calls("PlaySound")[0].args[0], 0);

    fake::Reset(fake::Setup{}, fake::Script());
    RunGame();
    ASSERT_EQ(fake::Calls("PlaySound").size(), 1u);
    EXPECT_NE(fake::Calls("PlaySound")[0].args[0], 0);
}

// A music file whose start decodes to no frame (say its first, informational frame
// intact and nothing after it) is never opened as a stream: raylib would refill it
// for ever. The menu and the game run on in silence.
TEST(SoundCheckTest, MusicOfNoFramesIsNeverStreamed)
{
    fake::Setup setup = WithSilent(MENU_MUSIC_FILE);
    setup.silentFiles.insert(GAME_MUSIC_FILE);
    fake::Script script = program::StartInEstonian();
    script.Click(program::FIRST_MENU_FRAME + 1, 650, 200).Key(program::FIRST_MENU_FRAME + 10, KEY_ESCAPE);
    program::Quit(script, program::FIRST_MENU_FRAME + 13);
    ASSERT_EQ(program::Run(script, setup), 0);
    ASSERT_EQ(program::OpenedScreens(), std::vector<std::string>{"game"});

    EXPECT_TRUE(fake::Calls("LoadMusicStream").empty());
    for (const char *name : {"UpdateMusicStream", "PlayMusicStream", "ResumeMusicStream"})
        for (const fake::Call &call : fake::Calls(name)) EXPECT_EQ(call.args[0], 0) << name;
    EXPECT_EQ(fake::Unreleased(), std::vector<std::string>{});

    // Intact, both streams open after their start was decoded from the bytes read
    program::Run(script);
    std::vector<std::string> streams;
    for (const fake::Call &call : fake::Calls("LoadMusicStream")) streams.push_back(call.text);
    EXPECT_EQ(streams, (std::vector<std::string>{MENU_MUSIC_FILE, GAME_MUSIC_FILE}));
    std::vector<std::string> probes;
    for (const fake::Call &call : fake::Calls("LoadWaveFromMemory"))
        if (call.text.rfind("muusika/", 0) == 0) probes.push_back(call.text);
    EXPECT_EQ(probes, (std::vector<std::string>{std::string(MENU_MUSIC_FILE) + " .mp3",
                                                std::string(GAME_MUSIC_FILE) + " .mp3"}));
    EXPECT_EQ(fake::Unreleased(), std::vector<std::string>{});
}

// A picture the decoding refuses is drawn as a missing one, an empty texture, and the
// menu runs on. (What the real decoding refuses, and that it holds no pixels of it, is
// for tests/pictures.)
TEST(PictureCheckTest, ARefusedPictureIsDrawnAsAMissingOne)
{
    fake::Setup setup;
    setup.fileBytes["pilt/taust.png"] = Bytes(64, 'x');
    setup.fileBytes["pilt/taht.png"] = Bytes(64, 'x');
    fake::Script script = program::StartInEstonian();
    program::Quit(script, program::FIRST_MENU_FRAME + 2);
    ASSERT_EQ(program::Run(script, setup), 0);

    for (const fake::Call &call : fake::Calls("DrawTexture"))
        if (call.args[1] == 0 && call.args[2] == 0 && call.args[3] != 50) {
            EXPECT_EQ(call.args[0], 0) << "the background is drawn as an empty texture";
        }
    EXPECT_EQ(fake::Unreleased(), std::vector<std::string>{});
}

// The backgrounds are drawn from the window's corner at their own size: a texture
// needs only what the largest monitor, or the window when it is larger, can show.
struct MonitorCase {
    const char *name;
    std::pair<int, int> current;
    std::vector<std::pair<int, int>> others;
    std::pair<int, int> picture;
    std::pair<int, int> kept;
};

// Every screen with a background: the menu, levels, credits and a game
fake::Script BackgroundTour()
{
    fake::Script script = program::StartInEstonian();
    script.Click(10, 360.0f, 310.0f).Key(14, KEY_ESCAPE);
    script.Click(20, 1040.0f, 650.0f).Key(24, KEY_ESCAPE);
    script.Click(30, 650.0f, 200.0f).Key(40, KEY_ESCAPE);
    return program::Quit(script, 50);
}

TEST(PictureCheckTest, EveryBackgroundKeepsWhatTheLargestMonitorShows)
{
    const std::pair<int, int> UHD = {3840, 2160};
    const std::vector<MonitorCase> cases = {
        {"1920 x 1080", {1920, 1080}, {}, UHD, {1920, 1080}},
        {"1366 x 768", {1366, 768}, {}, UHD, {1366, 768}},
        {"3440 x 1440", {3440, 1440}, {}, UHD, {3440, 1440}},
        {"3840 x 2160, the whole picture", UHD, {}, UHD, UHD},
        {"a 4K monitor beside the current one", {1920, 1080}, {UHD}, UHD, UHD},
        {"a wider and a taller monitor", {2560, 1080}, {{1600, 1200}}, UHD, {2560, 1200}},
        {"a monitor narrower than the window", {1024, 768}, {}, UHD, {1280, 768}},
        {"a picture smaller than the monitor", UHD, {}, {1920, 1080}, {1920, 1080}},
    };
    for (const MonitorCase &c : cases) {
        fake::Setup setup;
        std::tie(setup.monitorWidth, setup.monitorHeight) = c.current;
        setup.otherMonitors = c.others;
        setup.imageSizes["pilt/taust.png"] = c.picture;
        setup.imageSizes["pilt/tasetaust.png"] = c.picture;
        ASSERT_EQ(program::Run(BackgroundTour(), setup), 0) << c.name;

        std::set<int> drawn;
        for (const fake::Call &call : fake::Calls("DrawTexture")) {
            const std::string file = FileOf(call.args[0]);
            if (file != "pilt/taust.png" && file != "pilt/tasetaust.png") continue;
            drawn.insert(static_cast<int>(call.args[0]));
            EXPECT_EQ(std::make_pair(int(call.args[3]), int(call.args[4])), c.kept) << c.name << ", " << file;
        }
        EXPECT_EQ(drawn.size(), 4u) << c.name << ": the menu, levels, credits and the game";
        EXPECT_EQ(fake::Unreleased(), std::vector<std::string>{}) << c.name;
    }
}

} // namespace
