// A music file as the menu and the game stream it: loaded through the game's helper,
// then per 60 Hz frame UpdateMusicStream and KeepMusicPlaying, and the frame's audio
// mixed by raudio's own callback. Two seconds of frames: long enough for a short
// stream to loop.

#include "fuzz_common.h"
#include "resources/resources.h"

#include <raylib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInit();
    const Music music = LoadGameMusic(FuzzFile(data, size, ".mp3"));
    for (int frame = 0; frame < 120; frame++) {
        UpdateMusicStream(music);
        KeepMusicPlaying(music);
        FuzzMixFrame();
    }
    UnloadMusicStream(music);
    return 0;
}
