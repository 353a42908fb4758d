// A font file as the menus load it: the check, then raylib's TrueType loading of the
// 250 code points from the space upward, at the two sizes the game asks for.

#include "fuzz_common.h"
#include "resources/resources.h"

#include <raylib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInit();
    const char *path = FuzzFile(data, size, ".TTF");
    for (int fontSize : {72, 100}) UnloadFont(LoadScreenFont(path, fontSize));
    return 0;
}
