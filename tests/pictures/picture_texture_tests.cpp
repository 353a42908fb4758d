// The texture the game makes from the part of a picture it keeps, read back from the
// renderer: raylib's own decoding of the whole picture, cut to the part, in four bytes
// a pixel, whatever the kind of picture. Needs a display (tests/kit/with_display.sh gives it one).
#include <gtest/gtest.h>

#include <string>

#include <raylib.h>

#include "resources/resources.h"

#include "pictures.h"

namespace {

using namespace pictures;

// What the renderer holds, against raylib's whole picture cut and widened to RGBA
testing::AssertionResult HoldsRaylibsPixels(Texture2D texture, const Bytes &png, Monitor kept)
{
    Image expected = WholeThenCropped(png, kept.width, kept.height);
    if (expected.data == nullptr) return testing::AssertionFailure() << "raylib refuses the picture";
    ImageFormat(&expected, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const Image held = LoadImageFromTexture(texture);
    testing::AssertionResult same = SamePixels(held, expected);
    UnloadImage(held);
    UnloadImage(expected);
    return same;
}

class GameBackgroundTexture : public testing::TestWithParam<std::tuple<const char *, Monitor>> {};

TEST_P(GameBackgroundTexture, HoldsTheKeptPartsPixels)
{
    const auto [name, monitor] = GetParam();
    const Bytes png = ReadAsset(name);
    const Texture2D texture =
        LoadTexturePartFromMemory(png.data(), static_cast<int>(png.size()), monitor.width, monitor.height);
    ASSERT_NE(texture.id, 0u) << "refused";
    EXPECT_EQ(texture.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    EXPECT_TRUE(HoldsRaylibsPixels(texture, png, monitor));
    UnloadTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(Monitors, GameBackgroundTexture,
                         testing::Combine(testing::Values("taust.png", "tasetaust.png"), testing::ValuesIn(MONITORS)),
                         BackgroundName);

class PictureKindTexture : public testing::TestWithParam<PictureCase> {};

// Raylib's pixels, in the rows and columns kept, for every kind; a refused picture gives
// no texture, and the renderer keeps none of it
TEST_P(PictureKindTexture, GivesRaylibsPixelsOrIsRefused)
{
    const PictureCase &test = GetParam();
    const Bytes png = MakePng(test.picture);
    const Texture2D texture =
        LoadTexturePartFromMemory(png.data(), static_cast<int>(png.size()), test.kept.width, test.kept.height);
    if (!test.decoded) {
        EXPECT_EQ(texture.id, 0u) << "decoded, though damaged or past the limits";
        return;
    }
    ASSERT_NE(texture.id, 0u) << "refused";
    EXPECT_EQ(texture.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    EXPECT_TRUE(HoldsRaylibsPixels(texture, png, test.kept));
    UnloadTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureKindTexture, testing::ValuesIn(PICTURE_CASES), CaseName);

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(64, 64, "Halvora picture texture tests");
    if (!IsWindowReady()) return 1;
    const int failed = RUN_ALL_TESTS();
    CloseWindow();
    return failed;
}
