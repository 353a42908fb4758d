// The staged fonts and the committed music, loaded through raylib's own
// decoders, as the game loads them. Nothing here needs a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <raylib.h>

#include "text/text.h"

namespace {

// The letters of Estonian that the menus, the how-to-play screen and the
// credits draw in every font.
constexpr int ESTONIAN_LETTERS[] = {0xE4, 0xF5, 0xFC};

class StagedFont : public testing::TestWithParam<const char *> {};

const GlyphInfo *FindGlyph(const GlyphInfo *glyphs, int count, int codepoint)
{
    for (int i = 0; i < count; i++) {
        if (glyphs[i].value == codepoint) return &glyphs[i];
    }
    return nullptr;
}

bool HasInk(const Image &image)
{
    const auto *pixels = static_cast<const unsigned char *>(image.data);
    for (int i = 0; i < image.width * image.height; i++) {
        if (pixels[i] > 0) return true;
    }
    return false;
}

bool SameBitmap(const Image &a, const Image &b)
{
    if (a.width != b.width || a.height != b.height) return false;
    const auto *pa = static_cast<const unsigned char *>(a.data);
    const auto *pb = static_cast<const unsigned char *>(b.data);
    return std::equal(pa, pa + a.width * a.height, pb);
}

// Loaded as the game loads its fonts: no code point list, 250 glyphs from 32.
// raylib leaves out the code points that the font lacks; the game would draw
// '?' in their place.
TEST_P(StagedFont, DrawsEstonianLettersAsRealGlyphs)
{
    const std::string path = std::string(HALVORA_STAGE_DIR "/fondid/") + GetParam();
    int dataSize = 0;
    unsigned char *data = LoadFileData(path.c_str(), &dataSize);
    ASSERT_NE(data, nullptr) << path;
    int glyphCount = 0;
    GlyphInfo *glyphs = LoadFontData(data, dataSize, 72, nullptr, 250, FONT_DEFAULT, &glyphCount);
    ASSERT_NE(glyphs, nullptr) << path << " is not a font raylib can read";
    const GlyphInfo *question = FindGlyph(glyphs, glyphCount, '?');
    ASSERT_NE(question, nullptr);
    for (const int letter : ESTONIAN_LETTERS) {
        const GlyphInfo *glyph = FindGlyph(glyphs, glyphCount, letter);
        ASSERT_NE(glyph, nullptr) << path << " lacks U+" << std::hex << letter;
        EXPECT_TRUE(HasInk(glyph->image)) << path << " draws U+" << std::hex << letter << " empty";
        EXPECT_FALSE(SameBitmap(glyph->image, question->image))
            << path << " draws U+" << std::hex << letter << " as '?'";
    }
    UnloadFontData(glyphs, glyphCount);
    UnloadFileData(data);
}

INSTANTIATE_TEST_SUITE_P(GameFonts, StagedFont,
                         testing::Values("MAIAN.TTF", "CHILLER.TTF", "BRITANIC.TTF", "GLECB.TTF"));

// The levels screen writes its Back label at x 100, size 60, spacing 1, on the
// button that ends at x 275; a wider font would run the label off the button.
TEST(StagedLevelsFont, BackLabelEndsOnItsButtonInBothLanguages)
{
    constexpr float LABEL_LEFT = 100.0f;
    constexpr float BUTTON_RIGHT = 275.0f;
    constexpr int BASE_SIZE = 100;
    const std::string path = HALVORA_STAGE_DIR "/fondid/BRITANIC.TTF";
    int dataSize = 0;
    unsigned char *data = LoadFileData(path.c_str(), &dataSize);
    ASSERT_NE(data, nullptr) << path;
    int glyphCount = 0;
    GlyphInfo *glyphs = LoadFontData(data, dataSize, BASE_SIZE, nullptr, 250, FONT_DEFAULT, &glyphCount);
    ASSERT_NE(glyphs, nullptr) << path;
    for (int language = 0; language < LANGUAGE_COUNT; language++) {
        const char *label = uiText[language * TEXT_ROWS + TEXT_BACK];
        float advance = 0.0f;
        int letters = 0;
        for (const char *c = label; *c != '\0'; c++, letters++) {
            const GlyphInfo *glyph = FindGlyph(glyphs, glyphCount, static_cast<unsigned char>(*c));
            ASSERT_NE(glyph, nullptr) << label;
            advance += static_cast<float>(glyph->advanceX);
        }
        const float width = advance * 60.0f / BASE_SIZE + (letters - 1) * 1.0f;
        EXPECT_LE(LABEL_LEFT + width, BUTTON_RIGHT) << '"' << label << "\" is " << width << " px wide";
    }
    UnloadFontData(glyphs, glyphCount);
    UnloadFileData(data);
}

class LoopingMusic : public testing::TestWithParam<const char *> {};

float Rms(const float *samples, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; i++) sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / count));
}

// A theme from the committed tree as mono 32-bit float samples.
static Wave LoadTheme(const char *name)
{
    const std::string path = std::string(HALVORA_ASSETS_DIR "/muusika/") + name;
    Wave wave = LoadWave(path.c_str());
    if (wave.frameCount > 0) WaveFormat(&wave, wave.sampleRate, 32, 1);
    return wave;
}

// raylib restarts a music stream at its decoded end. The encoder's delay and
// padding must be gone (no silent gap at either end), and the step from the
// last sample to the first must be no bigger than the steps around it.
TEST_P(LoopingMusic, LoopsWithoutGapOrClick)
{
    Wave wave = LoadTheme(GetParam());
    ASSERT_GT(wave.frameCount, 0u) << GetParam();
    const auto *samples = static_cast<const float *>(wave.data);
    const int count = static_cast<int>(wave.frameCount);
    const int edge = static_cast<int>(wave.sampleRate) / 100;

    EXPECT_GT(Rms(samples, edge), 0.003f) << "silence at the start";
    EXPECT_GT(Rms(samples + count - edge, edge), 0.003f) << "silence at the end";

    // The largest step between neighbouring samples in the 10 ms on either side.
    float localStep = 0.0f;
    for (int i = 0; i + 1 < edge; i++) {
        localStep = std::max(localStep, std::fabs(samples[i + 1] - samples[i]));
        localStep = std::max(localStep, std::fabs(samples[count - 1 - i] - samples[count - 2 - i]));
    }
    const float wrapStep = std::fabs(samples[0] - samples[count - 1]);
    EXPECT_LE(wrapStep, 1.5f * localStep) << "a click where the loop wraps";
    UnloadWave(wave);
}

// A game lasts 180 s: a theme of at least 90 s, in three sections that differ,
// is heard at most twice and never as one short tune over and over. Each
// section's opening 8 s are compared sample by sample with the others'.
TEST_P(LoopingMusic, RunsNinetySecondsInThreeDistinctSections)
{
    Wave wave = LoadTheme(GetParam());
    ASSERT_GT(wave.frameCount, 0u) << GetParam();
    const auto *samples = static_cast<const float *>(wave.data);
    const int count = static_cast<int>(wave.frameCount);
    EXPECT_GE(count, 90 * static_cast<int>(wave.sampleRate));

    const int window = 8 * static_cast<int>(wave.sampleRate);
    const int third = count / 3;
    std::vector<float> difference(static_cast<size_t>(window));
    for (int a = 0; a < 3; a++) {
        for (int b = a + 1; b < 3; b++) {
            for (int i = 0; i < window; i++) difference[i] = samples[a * third + i] - samples[b * third + i];
            const float level = Rms(samples + a * third, window);
            EXPECT_GT(Rms(difference.data(), window), 0.5f * level) << "sections " << a + 1 << " and " << b + 1;
        }
    }
    UnloadWave(wave);
}

INSTANTIATE_TEST_SUITE_P(Themes, LoopingMusic, testing::Values("esialgne.mp3", "mangu.mp3"));

} // namespace

int main(int argc, char **argv)
{
    SetTraceLogLevel(LOG_WARNING);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
