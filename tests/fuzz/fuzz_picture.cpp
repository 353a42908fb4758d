// A picture as the game loads it, through libspng: whole through its texture helper,
// through its resize helper at one of the sizes it asks for, or the part of it a monitor
// shows, as a texture or as an image; a part as an image must then be the very pixels of
// the whole picture's image cut to that part, and refused exactly when the whole is (the
// way picked by the input's length, so every way is reached across the corpus).

#include "fuzz_common.h"
#include "resources/limits.h"
#include "resources/resources.h"

#include <raylib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static constexpr int SIZES[][2] = {{32, 64}, {32, 32}, {100, 22}, {64, 128}, {70, 70}, {275, 24}};
static constexpr int PARTS[][2] = {{1, 1}, {5, 3}, {16, 16}, {9, 4096}};
static constexpr size_t RESIZES = sizeof(SIZES) / sizeof(SIZES[0]);
static constexpr size_t PART_COUNT = sizeof(PARTS) / sizeof(PARTS[0]);
static constexpr size_t WAYS = 1 + RESIZES + 2 * PART_COUNT;

static void Differs(const char *how)
{
    std::fprintf(stderr, "the picture's part %s\n", how);
    std::abort();
}

static void CheckPart(const uint8_t *data, size_t size, int width, int height)
{
    const int dataSize = static_cast<int>(size);
    const Image part = LoadPicturePartFromMemory(data, dataSize, width, height);
    Image whole = LoadPicturePartFromMemory(data, dataSize, PICTURE_MAX_SIDE, PICTURE_MAX_SIDE);
    if ((part.data == nullptr) != (whole.data == nullptr))
        Differs("is refused where the whole is not, or taken where it is");
    if (part.data == nullptr) return;
    if (width < whole.width || height < whole.height) {
        ImageCrop(&whole, Rectangle{0.0f, 0.0f, static_cast<float>(std::min(width, whole.width)),
                                    static_cast<float>(std::min(height, whole.height))});
    }
    if (part.width != whole.width || part.height != whole.height || part.format != whole.format)
        Differs("differs from the whole picture's in size or format");
    if (std::memcmp(part.data, whole.data, GetPixelDataSize(part.width, part.height, part.format)) != 0)
        Differs("differs from the whole picture's in its pixels");
    UnloadImage(whole);
    UnloadImage(part);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInit();
    const char *path = FuzzFile(data, size, ".png");
    const size_t way = size % WAYS;
    if (way == 0) {
        UnloadTexture(LoadCheckedTexture(path));
    } else if (way <= RESIZES) {
        UnloadTexture(LoadResizedTexture(path, SIZES[way - 1][0], SIZES[way - 1][1]));
    } else if (way <= RESIZES + PART_COUNT) {
        const int *part = PARTS[way - 1 - RESIZES];
        CheckPart(data, size, part[0], part[1]);
    } else {
        const int *part = PARTS[way - 1 - RESIZES - PART_COUNT];
        UnloadTexture(LoadTexturePartFromMemory(data, static_cast<int>(size), part[0], part[1]));
    }
    return 0;
}
