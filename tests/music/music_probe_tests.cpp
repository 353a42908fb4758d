// The game's music loader on the real raylib, on the menu's music encoded at the
// rates players' files have: the part of each file the loader decodes before it
// streams must give frames at every rate, up to 320 kbit/s, where each MPEG frame
// is largest. A probe too short for the largest frames would leave such music silent.

#include "resources/resources.h"

#include <gtest/gtest.h>
#include <raylib.h>

#include <string>

namespace {

struct Encoding {
    const char *name; // the file's name in MUSIC_CASES_DIR
    const char *how;
};

constexpr Encoding ENCODINGS[] = {
    {"cbr-32.mp3", "32 kbit/s"},
    {"cbr-128.mp3", "128 kbit/s"},
    {"cbr-320.mp3", "320 kbit/s"},
    {"vbr-0.mp3", "variable, the highest quality"},
};

TEST(MusicProbeTest, EveryRateStreams)
{
    for (const Encoding &e : ENCODINGS) {
        const std::string file = std::string(MUSIC_CASES_DIR) + "/" + e.name;
        ASSERT_TRUE(FileExists(file.c_str())) << file;
        const Music music = LoadCheckedMusic(file.c_str());
        EXPECT_GT(music.frameCount, 0u) << e.how;
        UnloadMusicStream(music);
    }
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // No audio device: the loader's probe and the stream's decoder need none, and
    // raylib's note that a stream has no buffer to play into is no failure here
    SetTraceLogLevel(LOG_ERROR);
    return RUN_ALL_TESTS();
}
