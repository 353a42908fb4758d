// The part of a picture the game keeps for a monitor, against raylib's own decoding of
// the whole picture cut to that part: the same pixels, whichever way the game decoded
// it, and the game's backgrounds decoded the light way, which the heap shows. Nothing
// here needs a window.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <raylib.h>

#include "resources/resources.h"

#include "palette_png.h"

//----------------------------------------------------------------------------------
// The heap, counted: every malloc of the program, raylib's and stb_image's included
// (the link wraps them), and every new
//----------------------------------------------------------------------------------
extern "C" {
void *__real_malloc(size_t size);
void *__real_calloc(size_t count, size_t size);
void *__real_realloc(void *block, size_t size);
void __real_free(void *block);
}

namespace {
// Signed: a block from before the count began may be freed while it runs
long long heapNow = 0;
long long heapPeak = 0;

void *Counted(void *block)
{
    if (block != nullptr) heapNow += static_cast<long long>(malloc_usable_size(block));
    heapPeak = std::max(heapPeak, heapNow);
    return block;
}

void Uncounted(void *block)
{
    if (block != nullptr) heapNow -= static_cast<long long>(malloc_usable_size(block));
}
} // namespace

extern "C" {
void *__wrap_malloc(size_t size)
{
    return Counted(__real_malloc(size));
}

void *__wrap_calloc(size_t count, size_t size)
{
    return Counted(__real_calloc(count, size));
}

void *__wrap_realloc(void *block, size_t size)
{
    Uncounted(block);
    void *moved = __real_realloc(block, size);
    // A failed realloc keeps the old block
    return Counted(moved == nullptr && size > 0 ? block : moved);
}

void __wrap_free(void *block)
{
    Uncounted(block);
    __real_free(block);
}
}

void *operator new(size_t size)
{
    void *block = __wrap_malloc(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void *operator new[](size_t size)
{
    return operator new(size);
}

void operator delete(void *block) noexcept
{
    __wrap_free(block);
}

void operator delete[](void *block) noexcept
{
    __wrap_free(block);
}

void operator delete(void *block, size_t) noexcept
{
    __wrap_free(block);
}

void operator delete[](void *block, size_t) noexcept
{
    __wrap_free(block);
}

namespace {

using namespace pictures;

class GameBackground : public testing::TestWithParam<std::tuple<const char *, Monitor>> {};

// The whole decode holds the picture's inflated rows, its indexes and all of it in
// colour at once; the light way holds the kept part, the file's bytes and the inflater's
// window and two rows, never all the rows
TEST_P(GameBackground, IsDecodedOnlyAsFarAsTheMonitorShows)
{
    const auto [name, monitor] = GetParam();
    const Bytes png = ReadAsset(name);
    const Image whole = WholeThenCropped(png, monitor.width, monitor.height);
    ASSERT_NE(whole.data, nullptr);

    heapNow = heapPeak = 0;
    const Image part =
        LoadPicturePart((std::string(HALVORA_ASSETS_DIR "/pilt/") + name).c_str(), monitor.width, monitor.height);
    const long long peak = heapPeak;
    ASSERT_NE(part.data, nullptr);
    EXPECT_TRUE(SamePixels(part, whole));

    const long long kept = GetPixelDataSize(part.width, part.height, part.format);
    const long long room = static_cast<long long>(png.size()) + 256 * 1024;
    EXPECT_LE(peak, kept + room) << "heap peak " << peak << " bytes: more than " << kept
                                 << " bytes of the kept part, the file and the inflater";
    UnloadImage(part);
    UnloadImage(whole);
}

INSTANTIATE_TEST_SUITE_P(Monitors, GameBackground,
                         testing::Combine(testing::Values("taust.png", "tasetaust.png"), testing::ValuesIn(MONITORS)),
                         BackgroundName);

class PalettePicture : public testing::TestWithParam<PictureCase> {};

// Taken or left as the table says; a picture taken gives raylib's pixels. Of those
// left, the ones stb reads at all are for stb to read, as it reads them.
TEST_P(PalettePicture, GivesRaylibsPixelsOrLeavesThePictureToIt)
{
    const PictureCase &test = GetParam();
    const Bytes png = MakePng(test.picture);
    const Image part =
        LoadPalettePicturePart(png.data(), static_cast<int>(png.size()), test.kept.width, test.kept.height);
    if (!test.taken) {
        EXPECT_EQ(part.data, nullptr) << "taken, though stb would read it differently or not at all";
        UnloadImage(part);
        return;
    }
    ASSERT_NE(part.data, nullptr) << "left to raylib";
    const Image whole = WholeThenCropped(png, test.kept.width, test.kept.height);
    ASSERT_NE(whole.data, nullptr) << "raylib refuses the picture";
    EXPECT_TRUE(SamePixels(part, whole));
    UnloadImage(whole);
    UnloadImage(part);
}

INSTANTIATE_TEST_SUITE_P(Cases, PalettePicture, testing::ValuesIn(PICTURE_CASES), CaseName);

} // namespace

int main(int argc, char **argv)
{
    SetTraceLogLevel(LOG_WARNING);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
