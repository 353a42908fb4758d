// A music file as the menu and the game stream it: loaded through the game's helper,
// then per 60 Hz frame UpdateMusicStream and KeepMusicPlaying, and the frame's audio
// mixed by raudio's own callback. Up to two seconds of frames, and no more than a few
// once the stream has looped: every path of the streaming has run by then.

#include "fuzz_common.h"
#include "resources/resources.h"

#include <raylib.h>

static constexpr int MAX_FRAMES = 120;
static constexpr int FRAMES_AFTER_LOOP = 4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInit();
    const Music music = LoadCheckedMusic(FuzzFile(data, size, ".mp3"));
    float played = 0.0f;
    int framesLeft = MAX_FRAMES;
    for (int frame = 0; frame < framesLeft; frame++) {
        UpdateMusicStream(music);
        KeepMusicPlaying(music);
        FuzzMixFrame();
        const float now = GetMusicTimePlayed(music);
        if (now < played && framesLeft == MAX_FRAMES) framesLeft = frame + 1 + FRAMES_AFTER_LOOP;
        played = now;
    }
    UnloadMusicStream(music);
    return 0;
}
