// A font file as the menus load it: the check, then raylib's TrueType loading of the
// 250 code points from the space upward, at one of the two sizes the game asks for
// (picked by the input's length, so both are reached across the corpus).

#include "fuzz_common.h"
#include "resources/resources.h"
#include "text/text.h"

#include <raylib.h>

static constexpr int SIZES[] = {72, 100};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInit();
    UnloadFont(LoadScreenFont(FuzzFile(data, size, ".TTF"), SIZES[size % 2], TEXT_CODEPOINTS));
    return 0;
}
