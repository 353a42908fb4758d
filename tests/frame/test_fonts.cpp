// The font check in front of raylib's TrueType loader, and a damaged font in the game.

#include "raylib_double.h"
#include "tiny_font.h"

#include "program.h"
#include "resources/resources.h"
#include "screens/screens.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int SIZE = 72;
constexpr int CODEPOINTS = 250;

bool Loadable(const Bytes &font)
{
    return FontDataLoadable(font.data(), static_cast<int>(font.size()), SIZE, CODEPOINTS, TEXT_CODEPOINTS);
}

struct DamageCase {
    const char *name;
    std::function<void(Bytes &)> damage;
    bool loadable;
};

// Offsets into the tiny font's tables (tiny_font.cpp lays them out)
size_t Glyph1(const Bytes &f)
{
    return fake::TableOffset(f, "glyf");
}
size_t Glyph2(const Bytes &f)
{
    return fake::TableOffset(f, "glyf") + 34;
}
size_t GlyphArray(const Bytes &f)
{
    return fake::TableOffset(f, "cmap") + 12 + 32;
}

TEST(FontCheckTest, DamageTable)
{
    const std::vector<DamageCase> cases = {
        {"intact", [](Bytes &) {}, true},
        {"empty", [](Bytes &f) { f.clear(); }, false},
        {"shorter than a directory", [](Bytes &f) { f.resize(11); }, false},
        {"half", [](Bytes &f) { f.resize(f.size() / 2); }, false},
        {"last byte cut", [](Bytes &f) { f.pop_back(); }, false},
        {"random bytes",
         [](Bytes &f) {
             for (size_t i = 0; i < f.size(); i++) f[i] = (i * 7919u + 13u) >> 3;
         },
         false},
        {"not a TrueType file", [](Bytes &f) { fake::PutU32(f, 0, 0x4f54544f); }, false},
        {"directory longer than the file", [](Bytes &f) { fake::PutU16(f, 4, 0xffff); }, false},
        // What a file cut short shows first, even where no read would reach the cut
        {"a table longer than the file", [](Bytes &f) { fake::PutU32(f, 12 + 16 * 4 + 12, 0x10000); }, false},
        {"no glyf table", [](Bytes &f) { f[12 + 16] = 'x'; }, false},
        {"glyph start past the file", [](Bytes &f) { fake::PutU16(f, fake::TableOffset(f, "loca") + 2, 0xfff0); },
         false},
        {"contour of 65536 points", [](Bytes &f) { fake::PutU16(f, Glyph1(f) + 10, 0xffff); }, false},
        {"instructions past the file", [](Bytes &f) { fake::PutU16(f, Glyph1(f) + 12, 0xffff); }, false},
        {"flags repeat into coordinates past the glyphs",
         [](Bytes &f) {
             fake::PutU16(f, Glyph1(f) + 10, 200);
             f[Glyph1(f) + 14] = 0x09;
             f[Glyph1(f) + 15] = 0xff;
         },
         false},
        {"single on-curve point", [](Bytes &f) { fake::PutU16(f, Glyph1(f) + 10, 0); }, true},
        {"single off-curve point, read past stb's points",
         [](Bytes &f) {
             fake::PutU16(f, Glyph1(f) + 10, 0);
             f[Glyph1(f) + 14] = 0x00;
         },
         false},
        {"composite of itself", [](Bytes &f) { fake::PutU16(f, Glyph2(f) + 12, 2); }, false},
        {"composite of a missing glyph", [](Bytes &f) { fake::PutU16(f, Glyph2(f) + 12, 9); }, true},
        // An outline far outside its box: stb clips each edge at every pixel of every row
        {"a point 30000 units right of the box", [](Bytes &f) { fake::PutU16(f, Glyph1(f) + 18, 30000); }, false},
        {"a point 300 units right of the box", [](Bytes &f) { fake::PutU16(f, Glyph1(f) + 18, 400); }, true},
        {"a point 800 units below the box", [](Bytes &f) { fake::PutU16(f, Glyph1(f) + 26, 0xfce0); }, false},
        // A composite's part moved past what 16 bits hold, or past its box
        {"part moved 32700 units", [](Bytes &f) { fake::PutU16(f, Glyph2(f) + 14, 32700); }, false},
        {"part moved 300 units", [](Bytes &f) { fake::PutU16(f, Glyph2(f) + 14, 300); }, true},
        {"part moved 900 units", [](Bytes &f) { fake::PutU16(f, Glyph2(f) + 14, 900); }, false},
        // Placed by matching points rather than by an offset: stb asserts on it
        {"composite placed by matching points", [](Bytes &f) { fake::PutU16(f, Glyph2(f) + 10, 0x0001); }, false},
        {"line height zero", [](Bytes &f) { fake::PutU16(f, fake::TableOffset(f, "hhea") + 6, 800); }, false},
        {"line height negative", [](Bytes &f) { fake::PutU16(f, fake::TableOffset(f, "hhea") + 4, 0xfc18); }, false},
        {"glyph box 65535 units wide",
         [](Bytes &f) {
             fake::PutU16(f, Glyph1(f) + 2, 0x8000);
             fake::PutU16(f, Glyph1(f) + 6, 0x7fff);
         },
         false},
        {"glyph box upside down", [](Bytes &f) { fake::PutU16(f, Glyph1(f) + 8, 0xfc18); }, false},
        // 32767 units tall at 72 px is a bitmap of 2360 rows; its width stays 29 px
        {"glyph box 32767 units tall", [](Bytes &f) { fake::PutU16(f, Glyph1(f) + 8, 0x7fff); }, false},
        // Glyph 1 stands for the space. stb reads advance widths as signed: 0x8000 is
        // negative to it, and raylib then copies a space bitmap of about 2^64 bytes
        {"space advance 0x8000", [](Bytes &f) { fake::PutU16(f, fake::TableOffset(f, "hmtx") + 4, 0x8000); }, false},
        {"space advance 0xffff", [](Bytes &f) { fake::PutU16(f, fake::TableOffset(f, "hmtx") + 4, 0xffff); }, false},
        // Up to four times the font size, as for bitmaps: 3999 units are 288 px at 72
        {"space advance 3999 units", [](Bytes &f) { fake::PutU16(f, fake::TableOffset(f, "hmtx") + 4, 3999); }, true},
        {"space advance 4001 units", [](Bytes &f) { fake::PutU16(f, fake::TableOffset(f, "hmtx") + 4, 4001); }, false},
        {"no long metrics, advance read before hmtx",
         [](Bytes &f) {
             fake::PutU16(f, fake::TableOffset(f, "hhea") + 34, 0);
             fake::PutU32(f, 12 + 16 * 4 + 8, 0); // hmtx at the file's start
         },
         false},
        {"map format stb does not read", [](Bytes &f) { fake::PutU16(f, fake::TableOffset(f, "cmap") + 12, 2); },
         false},
        {"map subtable past the file", [](Bytes &f) { fake::PutU32(f, fake::TableOffset(f, "cmap") + 8, 0x7ffffff0); },
         false},
        {"map search range past the file",
         [](Bytes &f) { fake::PutU16(f, fake::TableOffset(f, "cmap") + 12 + 12, 0xfffe); }, false},
        {"none of our code points",
         [](Bytes &f) {
             for (int i = 0; i < CODEPOINTS; i++) fake::PutU16(f, GlyphArray(f) + 2 * i, 0);
         },
         false},
        // A font of a few glyphs: the menu would write no word, and raylib packs such a
        // font into an atlas shorter than its space glyph and reads past it
        {"only the space",
         [](Bytes &f) {
             for (int i = 1; i < CODEPOINTS; i++) fake::PutU16(f, GlyphArray(f) + 2 * i, 0);
         },
         false},
        {"no 'ü'", [](Bytes &f) { fake::PutU16(f, GlyphArray(f) + 2 * (0xfc - 32), 0); }, false},
        {"no '9'", [](Bytes &f) { fake::PutU16(f, GlyphArray(f) + 2 * ('9' - 32), 0); }, false},
        {"no 'J', which only the exit question has",
         [](Bytes &f) { fake::PutU16(f, GlyphArray(f) + 2 * ('J' - 32), 0); }, false},
        // Letters no text uses may be missing
        {"no '#', 'Q', 'q', 'Ä' or 'Ā'",
         [](Bytes &f) {
             for (int c : {int('#'), int('Q'), int('q'), 0xc4, 0x100}) fake::PutU16(f, GlyphArray(f) + 2 * (c - 32), 0);
         },
         true},
    };
    for (const DamageCase &c : cases) {
        Bytes font = fake::TinyFont();
        c.damage(font);
        EXPECT_EQ(Loadable(font), c.loadable) << c.name;
    }
    EXPECT_FALSE(FontDataLoadable(nullptr, 0, SIZE, CODEPOINTS, TEXT_CODEPOINTS));
}

TEST(FontCheckTest, CompositesNestAtMostEightDeep)
{
    // 'B' nests chain + 1 composites: eight pass, nine are refused
    EXPECT_TRUE(Loadable(fake::TinyFont(7)));
    EXPECT_FALSE(Loadable(fake::TinyFont(8)));
    EXPECT_FALSE(Loadable(fake::TinyFont(20)));
}

// The check walks every code point the loader will load, 32 to 281: a font damaged
// only where 'ü' (252) points is refused by the menu, as a missing one would be.
TEST(FontCheckTest, DamageAtAnEstonianLetterIsFound)
{
    Bytes font = fake::TinyFont();
    fake::PutU16(font, GlyphArray(font) + 2 * ('A' - 32), 1);
    fake::PutU16(font, GlyphArray(font) + 2 * (252 - 32), 2);
    fake::PutU16(font, Glyph2(font) + 12, 2); // glyph 2 made of itself
    ASSERT_TRUE(FontDataLoadable(font.data(), static_cast<int>(font.size()), SIZE, 127 - 32, TEXT_CODEPOINTS));
    fake::Setup setup;
    setup.fileBytes["fondid/MAIAN.TTF"] = font;
    fake::Script script = program::StartInEstonian();
    program::Quit(script, program::FIRST_MENU_FRAME + 2);
    ASSERT_EQ(program::Run(script, setup), 0);

    std::vector<std::string> loaded;
    for (const fake::Call &call : fake::Calls("LoadFontFromMemory")) {
        loaded.push_back(call.text);
        EXPECT_EQ(call.args[2], CODEPOINTS) << call.text;
    }
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "fondid/MAIAN.TTF"), 0);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "fondid/CHILLER.TTF"), 1);
}

// Each font is asked for the letters of the game's texts where it is loaded: one
// without 'õ' is refused by the menu and by every screen, and the same font with
// 'õ' is taken (so the refusal is the letter's).
TEST(FontCheckTest, EveryLoaderRefusesAFontWithoutALetterOfTheTexts)
{
    Bytes withoutO = fake::TinyFont();
    fake::PutU16(withoutO, GlyphArray(withoutO) + 2 * (0xf5 - 32), 0);
    struct Case {
        const char *font;
        void (*run)(); // null: the menu, started as a player starts it
    };
    for (const Case &c : {Case{"fondid/MAIAN.TTF", nullptr}, Case{"fondid/CHILLER.TTF", nullptr},
                          Case{"fondid/BRITANIC.TTF", RunLevelsScreen}, Case{"fondid/GLECB.TTF", RunHelpScreen},
                          Case{"fondid/MAIAN.TTF", RunCreditsScreen}}) {
        for (const bool hasO : {false, true}) {
            fake::Setup setup;
            setup.fileBytes[c.font] = hasO ? fake::TinyFont() : withoutO;
            if (c.run == nullptr) {
                fake::Script script = program::StartInEstonian();
                program::Quit(script, program::FIRST_MENU_FRAME + 2);
                ASSERT_EQ(program::Run(script, setup), 0);
            } else {
                fake::Reset(setup, fake::Script{}.Close(2));
                c.run();
            }
            int taken = 0;
            for (const fake::Call &call : fake::Calls("LoadFontFromMemory")) taken += call.text == c.font;
            EXPECT_EQ(taken > 0, hasO) << c.font << (c.run ? " on its screen" : " in the menu")
                                       << (hasO ? " with" : " without") << " 'õ'";
        }
    }
}

// A damaged font in the menu is drawn as a missing one is: the default font at its
// own size, with its bytes released and never handed to raylib's loader.
TEST(FontCheckTest, DamagedMenuFontIsTreatedAsMissing)
{
    Bytes half = fake::TinyFont();
    half.resize(half.size() / 2);
    fake::Setup setup;
    setup.fileBytes["fondid/MAIAN.TTF"] = half;
    setup.fileBytes["fondid/CHILLER.TTF"] = Bytes(fake::TinyFont().size(), 0xa5);
    fake::Script script = program::StartInEstonian();
    program::Quit(script, program::FIRST_MENU_FRAME + 2);
    ASSERT_EQ(program::Run(script, setup), 0);

    int fontReads = 0;
    for (const fake::Call &call : fake::Calls("LoadFileData")) fontReads += call.text.rfind("fondid/", 0) == 0;
    EXPECT_EQ(fontReads, 2);
    EXPECT_TRUE(fake::Calls("LoadFontFromMemory").empty());
    const std::vector<fake::Call> drawn = fake::Calls("DrawTextEx");
    ASSERT_FALSE(drawn.empty());
    for (const fake::Call &call : drawn) {
        EXPECT_EQ(call.args[0], fake::DEFAULT_FONT_TEXTURE) << call.text;
        EXPECT_EQ(call.args[3], fake::DEFAULT_FONT_SIZE) << call.text;
    }
    EXPECT_EQ(fake::Unreleased(), std::vector<std::string>{});
}

} // namespace
