// A sound file (.wav) as the game loads and plays it: loaded through the game's helper,
// played, and mixed by raudio's own callback until it has played out.

#include "fuzz_common.h"
#include "resources/resources.h"

#include <raylib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInit();
    const Sound sound = LoadCheckedSound(FuzzFile(data, size, ".wav"));
    PlaySound(sound);
    // At most five seconds of frames
    for (int frame = 0; frame < 300 && IsSoundPlaying(sound); frame++) FuzzMixFrame();
    FuzzMixFrame();
    UnloadSound(sound);
    return 0;
}
