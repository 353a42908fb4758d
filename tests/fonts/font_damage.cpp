// Loads fonts the way the game does, intact and damaged, for valgrind to watch.
//
// Each font is tried intact, missing, empty, cut to half and replaced by random bytes
// of the same length. "checked" runs the game's check on the bytes before raylib's
// TrueType loader sees them, as LoadScreenFont does; "unchecked" hands every file to
// the loader, as the game did before. The texture upload is left out: it needs a
// window, and it never sees the file's bytes.
//
// "mutate" instead takes the double's small font and changes a few of its bytes at
// random, COUNT times over: whatever the check lets through must load cleanly too.
//
// "few-glyphs" writes the small font cut down to four narrow glyphs, the space among
// them: raylib packs it into an atlas shorter than the space glyph, which it makes as
// tall as the font size, and then reads rows past the atlas. The file is kept as a
// regression case (tests/fuzz/regressions/font).
//
// Usage: font_damage checked|unchecked[-DAMAGE] SIZE WORKDIR FONT...
//        font_damage mutate SIZE WORKDIR COUNT
//        font_damage few-glyphs FILE
// In checked mode it fails unless every intact font loads and every damaged one is
// refused. "unchecked-half" and the like try one damage alone, since the loader may
// crash on it.

#include "resources/resources.h"
#include "text/text.h"
#include "tiny_font.h"

#include <raylib.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int CODEPOINTS = 250;

enum class Damage { Intact, Missing, Empty, Half, Random };

struct DamageName {
    Damage damage;
    const char *name;
};

constexpr DamageName DAMAGES[] = {
    {Damage::Intact, "intact"}, {Damage::Missing, "missing"}, {Damage::Empty, "empty"},
    {Damage::Half, "half"},     {Damage::Random, "random"},
};

// The file as damaged, written to path; false when it is to be missing.
bool WriteDamaged(const std::vector<unsigned char> &bytes, Damage damage, unsigned seed, const std::string &path)
{
    std::remove(path.c_str());
    if (damage == Damage::Missing) return false;
    std::vector<unsigned char> damaged = bytes;
    if (damage == Damage::Empty) damaged.clear();
    if (damage == Damage::Half) damaged.resize(bytes.size() / 2);
    if (damage == Damage::Random) {
        std::mt19937 random(seed);
        for (unsigned char &byte : damaged) byte = static_cast<unsigned char>(random());
    }
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fwrite(damaged.data(), 1, damaged.size(), file);
    std::fclose(file);
    return true;
}

// raylib's LoadFontFromMemory up to its texture upload. Returns the glyph count, or
// -1 for a font the check refused.
int LoadLikeTheGame(const char *path, int size, bool checked)
{
    int dataSize = 0;
    unsigned char *data = LoadFileData(path, &dataSize);
    int glyphCount = -1;
    if (data != nullptr && (!checked || FontDataLoadable(data, dataSize, size, CODEPOINTS, TEXT_CODEPOINTS))) {
        GlyphInfo *glyphs = LoadFontData(data, dataSize, size, nullptr, CODEPOINTS, FONT_DEFAULT, &glyphCount);
        if (glyphs != nullptr) {
            Rectangle *recs = nullptr;
            Image atlas = GenImageFontAtlas(glyphs, &recs, glyphCount, size, 4, 0);
            UnloadImage(atlas);
            MemFree(recs);
            UnloadFontData(glyphs, glyphCount);
        }
    }
    UnloadFileData(data);
    return glyphCount;
}

// Loads COUNT mutants of the small font; returns how many the check let through.
int LoadMutants(const std::string &work, int size, int count)
{
    const std::vector<unsigned char> font = fake::TinyFont();
    const std::string path = work + "/mutant.ttf";
    std::mt19937 random(1);
    int accepted = 0;
    for (int i = 0; i < count; i++) {
        std::vector<unsigned char> mutant = font;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; c++) mutant[random() % mutant.size()] = static_cast<unsigned char>(random());
        FILE *file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return -1;
        std::fwrite(mutant.data(), 1, mutant.size(), file);
        std::fclose(file);
        if (LoadLikeTheGame(path.c_str(), size, true) >= 0) accepted++;
    }
    std::remove(path.c_str());
    return accepted;
}

// The small font with glyph 1 two pixels wide at 72 px, a narrow space, and only
// " Hal" in its character map.
std::vector<unsigned char> FewGlyphs()
{
    std::vector<unsigned char> font = fake::TinyFont();
    const size_t glyph = fake::TableOffset(font, "glyf");
    fake::PutU16(font, glyph + 6, 120); // the box's right edge
    fake::PutU16(font, glyph + 20, 20); // the x steps of the square's points
    fake::PutU16(font, glyph + 24, static_cast<uint16_t>(-20));
    fake::PutU16(font, fake::TableOffset(font, "hmtx") + 4, 50); // the space's advance
    const size_t glyphArray = fake::TableOffset(font, "cmap") + 12 + 32;
    for (int codepoint = 32; codepoint < 32 + CODEPOINTS; codepoint++) {
        const bool kept = codepoint == ' ' || codepoint == 'H' || codepoint == 'a' || codepoint == 'l';
        fake::PutU16(font, glyphArray + 2 * (codepoint - 32), kept ? 1 : 0);
    }
    return font;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "few-glyphs") == 0) {
        const std::vector<unsigned char> font = FewGlyphs();
        return SaveFileData(argv[2], const_cast<unsigned char *>(font.data()), static_cast<int>(font.size())) ? 0 : 2;
    }
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s checked|unchecked[-DAMAGE] SIZE WORKDIR FONT...\n", argv[0]);
        return 2;
    }
    const bool checked = std::strcmp(argv[1], "checked") == 0;
    const char *only = std::strchr(argv[1], '-');
    const int size = std::atoi(argv[2]);
    const std::string work = argv[3];
    SetTraceLogLevel(LOG_NONE);
    if (std::strcmp(argv[1], "mutate") == 0) {
        const int count = std::atoi(argv[4]);
        const int accepted = LoadMutants(work, size, count);
        std::printf("%d of %d mutants of the small font passed the check and loaded\n", accepted, count);
        return accepted >= 0 ? 0 : 2;
    }
    // Each line out before a crash in the next load
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    int failures = 0;
    for (int i = 4; i < argc; i++) {
        int dataSize = 0;
        unsigned char *data = LoadFileData(argv[i], &dataSize);
        if (data == nullptr) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            return 2;
        }
        const std::vector<unsigned char> bytes(data, data + dataSize);
        UnloadFileData(data);

        const std::string base = std::strrchr(argv[i], '/') ? std::strrchr(argv[i], '/') + 1 : argv[i];
        for (const DamageName &d : DAMAGES) {
            if (only != nullptr && std::strcmp(only + 1, d.name) != 0) continue;
            const std::string path = work + "/" + base;
            WriteDamaged(bytes, d.damage, static_cast<unsigned>(i), path);
            const int glyphs = LoadLikeTheGame(path.c_str(), size, checked);
            std::printf("%s %s: %s\n", base.c_str(), d.name,
                        glyphs < 0 ? "default font" : (std::to_string(glyphs) + " glyphs").c_str());
            const bool loaded = glyphs > 0;
            if (checked && loaded != (d.damage == Damage::Intact)) {
                std::printf("FAIL: %s %s should %s\n", base.c_str(), d.name,
                            d.damage == Damage::Intact ? "load" : "be treated as missing");
                failures++;
            }
            std::remove(path.c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
