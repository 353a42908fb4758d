// The part of a picture the game keeps for a monitor, against raylib's own decoding of
// the whole picture cut to that part: the same pixels, in the same layout, for the
// game's backgrounds and every kind of PNG; the heap the game's way takes, which never
// holds all the rows; and damaged files and pictures past the limits refused. Nothing
// here needs a window.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <raylib.h>

#include "resources/resources.h"

#include "pictures.h"

//----------------------------------------------------------------------------------
// The heap, counted: every malloc of the process, libspng's and zlib's in their shared
// libraries too, as the test's own malloc stands in for glibc's for all of them
//----------------------------------------------------------------------------------
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void __libc_free(void *block);
}

namespace {
// Signed: a block from before the count began may be freed while it runs
long long heapNow = 0;
// The highest value of heapNow since a test last set both to 0. Frees alone cannot lower it.
long long heapPeak = 0;

// Sizes come from malloc_usable_size rather than the request, so the same figure can be taken off
// at the free without being stored anywhere. It may be a little above what was asked for. A null
// block adds nothing and is passed through.
void *Counted(void *block)
{
    if (block != nullptr) heapNow += static_cast<long long>(malloc_usable_size(block));
    heapPeak = std::max(heapPeak, heapNow);
    return block;
}

// Has to run while the block is still allocated, since malloc_usable_size reads the block's own
// bookkeeping.
void Uncounted(void *block)
{
    if (block != nullptr) heapNow -= static_cast<long long>(malloc_usable_size(block));
}
} // namespace

extern "C" {
void *malloc(size_t size)
{
    return Counted(__libc_malloc(size));
}

void *calloc(size_t count, size_t size)
{
    return Counted(__libc_calloc(count, size));
}

void *realloc(void *block, size_t size)
{
    Uncounted(block);
    void *moved = __libc_realloc(block, size);
    // A failed realloc keeps the old block
    return Counted(moved == nullptr && size > 0 ? block : moved);
}

void free(void *block)
{
    Uncounted(block);
    __libc_free(block);
}
}

namespace {

using namespace pictures;

// Past the kept part: the file's bytes, libspng's and zlib's state, and a row or two
constexpr long long DECODING_ROOM = 256 * 1024;

class GameBackground : public testing::TestWithParam<std::tuple<const char *, Monitor>> {};

// raylib's whole decode holds the picture's inflated rows and all of it in colour at
// once; the game's holds the kept part and a row of the picture, never all the rows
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
    const long long room = static_cast<long long>(png.size()) + DECODING_ROOM;
    EXPECT_LE(peak, kept + room) << "heap peak " << peak << " bytes: more than " << kept
                                 << " bytes of the kept part, the file and the decoding";
    UnloadImage(part);
    UnloadImage(whole);
}

INSTANTIATE_TEST_SUITE_P(Monitors, GameBackground,
                         testing::Combine(testing::Values("taust.png", "tasetaust.png"), testing::ValuesIn(MONITORS)),
                         BackgroundName);

// Every other picture the game loads, whole, as its image
TEST(GamePicture, EveryOneIsRaylibsOwn)
{
    const std::vector<std::string> names = {"cross1.png", "finislipp.png", "helijavaikne.png", "help1.png",
                                            "joon.png",   "mangija.png",   "platvorm.png",     "ring.png",
                                            "ruut.png",   "suda.png",      "taht.png",         "vaenlane.png"};
    for (const std::string &name : names) {
        const Image whole = WholeThenCropped(ReadAsset(name), 4096, 4096);
        const Image image = LoadCheckedImage((std::string(HALVORA_ASSETS_DIR "/pilt/") + name).c_str());
        EXPECT_TRUE(SamePixels(image, whole)) << name;
        UnloadImage(image);
        UnloadImage(whole);
    }
}

class PictureKind : public testing::TestWithParam<PictureCase> {};

// Decoded to raylib's pixels, or refused, as the table says
TEST_P(PictureKind, GivesRaylibsPixelsOrIsRefused)
{
    const PictureCase &test = GetParam();
    const Bytes png = MakePng(test.picture);
    const Image part =
        LoadPicturePartFromMemory(png.data(), static_cast<int>(png.size()), test.kept.width, test.kept.height);
    if (!test.decoded) {
        EXPECT_EQ(part.data, nullptr) << "decoded, though damaged or past the limits";
        UnloadImage(part);
        return;
    }
    ASSERT_NE(part.data, nullptr) << "refused";
    const Image whole = WholeThenCropped(png, test.kept.width, test.kept.height);
    ASSERT_NE(whole.data, nullptr) << "raylib refuses the picture";
    EXPECT_TRUE(SamePixels(part, whole));
    UnloadImage(whole);
    UnloadImage(part);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureKind, testing::ValuesIn(PICTURE_CASES), CaseName);

// Bytes that are no picture, or whose header claims what no game picture is: refused
// before a pixel is held
struct RefusedBytes {
    const char *name;
    Bytes bytes;
};

Bytes HeaderOf(uint32_t width, uint32_t height)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header = BigEndian(width);
    const Bytes high = BigEndian(height);
    header.insert(header.end(), high.begin(), high.end());
    header.insert(header.end(), {8, 6, 0, 0, 0});
    AddChunk(png, "IHDR", header);
    return png;
}

TEST(PictureRefusal, BytesThatAreNoGamePictureHoldNoPixels)
{
    Bytes bmp = HeaderOf(48, 262);
    bmp[0] = 'B';
    bmp[1] = 'M';
    Bytes gif = HeaderOf(64, 64);
    std::copy_n("GIF89a", 6, gif.begin());
    // A data chunk that claims 1 GB, of which the file has 100 bytes
    Bytes hugeChunk = HeaderOf(64, 64);
    const Bytes claim = BigEndian(1u << 30);
    hugeChunk.insert(hugeChunk.end(), claim.begin(), claim.end());
    hugeChunk.insert(hugeChunk.end(), {'I', 'D', 'A', 'T'});
    hugeChunk.resize(hugeChunk.size() + 100);
    Bytes cut = HeaderOf(64, 64);
    cut.resize(30);
    const std::vector<RefusedBytes> cases = {
        {"empty", {}},
        {"a BMP", bmp},
        {"a GIF", gif},
        {"cut inside the header", cut},
        {"a header of 18759 x 14406 pixels", HeaderOf(18759, 14406)},
        {"a header of 4097 x 64 pixels", HeaderOf(4097, 64)},
        {"a header of 2^31 x 64 pixels", HeaderOf(1u << 31, 64)},
        {"a header of 0 x 64 pixels", HeaderOf(0, 64)},
        {"a header of 64 x 64 pixels and a chunk claiming 1 GB", hugeChunk},
    };
    for (const RefusedBytes &c : cases) {
        heapNow = heapPeak = 0;
        const Image image = LoadPicturePartFromMemory(c.bytes.data(), static_cast<int>(c.bytes.size()), 4096, 4096);
        EXPECT_EQ(image.data, nullptr) << c.name;
        EXPECT_LE(heapPeak, DECODING_ROOM) << c.name;
        UnloadImage(image);
    }
    EXPECT_EQ(LoadPicturePartFromMemory(nullptr, 0, 64, 64).data, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    // Silences raylib's informational messages for each loaded picture while keeping its warnings
    // and errors.
    SetTraceLogLevel(LOG_WARNING);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
