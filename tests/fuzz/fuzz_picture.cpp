// A picture as the game loads it: whole, through its texture helper, and through its resize
// helper at one of the sizes it asks for (picked by the input's length, so every size
// is reached across the corpus).

#include "fuzz_common.h"
#include "resources/resources.h"

#include <raylib.h>

static constexpr int SIZES[][2] = {{32, 64}, {32, 32}, {100, 22}, {64, 128}, {70, 70}, {275, 24}};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInit();
    const char *path = FuzzFile(data, size, ".png");
    UnloadTexture(LoadGameTexture(path));
    const int *wanted = SIZES[size % 6];
    UnloadTexture(LoadResizedTexture(path, wanted[0], wanted[1]));
    return 0;
}
