// A picture as the game loads it: whole through its texture helper, or through its
// resize helper at one of the sizes it asks for (picked by the input's length, so
// every way is reached across the corpus).

#include "fuzz_common.h"
#include "resources/resources.h"

#include <raylib.h>

static constexpr int SIZES[][2] = {{32, 64}, {32, 32}, {100, 22}, {64, 128}, {70, 70}, {275, 24}};
static constexpr size_t WAYS = 1 + sizeof(SIZES) / sizeof(SIZES[0]);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInit();
    const char *path = FuzzFile(data, size, ".png");
    const size_t way = size % WAYS;
    if (way == 0) {
        UnloadTexture(LoadGameTexture(path));
    } else {
        UnloadTexture(LoadResizedTexture(path, SIZES[way - 1][0], SIZES[way - 1][1]));
    }
    return 0;
}
