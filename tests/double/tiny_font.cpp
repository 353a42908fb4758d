// The small TrueType font of tiny_font.h.

#include "tiny_font.h"

#include <utility>

namespace fake {
namespace {

constexpr int FIRST_CODEPOINT = 32;
constexpr int CODEPOINTS = 250;

void AddU16(std::vector<unsigned char> &bytes, unsigned value)
{
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value));
}

void AddU32(std::vector<unsigned char> &bytes, uint32_t value)
{
    AddU16(bytes, value >> 16);
    AddU16(bytes, value & 0xffff);
}

std::vector<unsigned char> Glyphs(int chain)
{
    std::vector<unsigned char> glyf;
    // Glyph 1: one contour of four on-curve points, coordinates as two-byte deltas
    AddU16(glyf, 1);
    for (unsigned v : {100u, 0u, 500u, 700u}) AddU16(glyf, v);
    AddU16(glyf, 3); // last point of the contour
    AddU16(glyf, 0); // no instructions
    for (int i = 0; i < 4; i++) glyf.push_back(0x01);
    for (int dx : {100, 400, 0, -400}) AddU16(glyf, static_cast<uint16_t>(dx));
    for (int dy : {0, 0, 700, 0}) AddU16(glyf, static_cast<uint16_t>(dy));
    // Glyph 2: glyph 1 as its one component, offsets as words
    AddU16(glyf, 0xffff);
    for (unsigned v : {100u, 0u, 500u, 700u}) AddU16(glyf, v);
    AddU16(glyf, 0x0003);
    AddU16(glyf, 1);
    AddU16(glyf, 0);
    AddU16(glyf, 0);
    // Glyphs 3 on: each the one before as its one component
    for (int g = 3; g < 3 + chain; g++) {
        AddU16(glyf, 0xffff);
        for (unsigned v : {100u, 0u, 500u, 700u}) AddU16(glyf, v);
        AddU16(glyf, 0x0003);
        AddU16(glyf, static_cast<unsigned>(g - 1));
        AddU16(glyf, 0);
        AddU16(glyf, 0);
    }
    return glyf;
}

std::vector<unsigned char> CharacterMap(int chain)
{
    std::vector<unsigned char> cmap;
    AddU16(cmap, 0);  // version
    AddU16(cmap, 1);  // one encoding record
    AddU16(cmap, 3);  // Windows
    AddU16(cmap, 1);  // Unicode BMP
    AddU32(cmap, 12); // subtable right after the record
    // Format 4: 32..281 through the glyph array, then the closing 0xFFFF segment
    AddU16(cmap, 4);
    AddU16(cmap, 16 + 16 + 2 * CODEPOINTS);
    AddU16(cmap, 0);
    AddU16(cmap, 4); // two segments
    AddU16(cmap, 4); // search range
    AddU16(cmap, 1); // entry selector
    AddU16(cmap, 0); // range shift
    AddU16(cmap, FIRST_CODEPOINT + CODEPOINTS - 1);
    AddU16(cmap, 0xffff);
    AddU16(cmap, 0);
    AddU16(cmap, FIRST_CODEPOINT);
    AddU16(cmap, 0xffff);
    AddU16(cmap, 0); // deltas
    AddU16(cmap, 1);
    AddU16(cmap, 4); // the glyph array starts 4 bytes after the first range offset
    AddU16(cmap, 0);
    for (int c = FIRST_CODEPOINT; c < FIRST_CODEPOINT + CODEPOINTS; c++)
        AddU16(cmap, c == ' '                ? static_cast<unsigned>(3 + chain)
                     : c == 'A'              ? 2
                     : c == 'B' && chain > 0 ? static_cast<unsigned>(2 + chain)
                                             : 1);
    return cmap;
}

} // namespace

void PutU16(std::vector<unsigned char> &bytes, size_t at, unsigned value)
{
    bytes.at(at) = static_cast<unsigned char>(value >> 8);
    bytes.at(at + 1) = static_cast<unsigned char>(value);
}

void PutU32(std::vector<unsigned char> &bytes, size_t at, uint32_t value)
{
    PutU16(bytes, at, value >> 16);
    PutU16(bytes, at + 2, value & 0xffff);
}

uint32_t TableOffset(const std::vector<unsigned char> &font, const std::string &tag)
{
    const unsigned count = font.at(4) << 8 | font.at(5);
    for (unsigned i = 0; i < count; i++) {
        const size_t entry = 12 + 16 * i;
        if (std::string(font.begin() + entry, font.begin() + entry + 4) == tag)
            return uint32_t(font.at(entry + 8)) << 24 | uint32_t(font.at(entry + 9)) << 16 |
                   uint32_t(font.at(entry + 10)) << 8 | font.at(entry + 11);
    }
    return 0;
}

std::vector<unsigned char> TinyFont(int chain)
{
    const std::vector<unsigned char> glyf = Glyphs(chain);
    // The last glyph, the space's, has no outline, as in every real font
    const unsigned glyphs = static_cast<unsigned>(4 + chain);

    std::vector<unsigned char> head;
    AddU32(head, 0x00010000);
    AddU32(head, 0x00010000);
    AddU32(head, 0);          // checksum adjustment
    AddU32(head, 0x5f0f3cf5); // magic
    AddU16(head, 0);          // flags
    AddU16(head, 1000);       // units per em
    for (int i = 0; i < 16; i++) head.push_back(0);
    for (unsigned v : {100u, 0u, 500u, 700u}) AddU16(head, v);
    AddU16(head, 0);
    AddU16(head, 8);
    AddU16(head, 2);
    AddU16(head, 0); // short loca offsets
    AddU16(head, 0);

    std::vector<unsigned char> hhea;
    AddU32(hhea, 0x00010000);
    AddU16(hhea, 800);
    AddU16(hhea, static_cast<uint16_t>(-200));
    AddU16(hhea, 0);
    AddU16(hhea, 600);
    for (int i = 0; i < 11; i++) AddU16(hhea, 0);
    AddU16(hhea, glyphs); // long metrics for every glyph

    std::vector<unsigned char> hmtx;
    for (unsigned g = 0; g < glyphs; g++) {
        AddU16(hmtx, 600);
        AddU16(hmtx, 100);
    }

    std::vector<unsigned char> loca;
    for (unsigned offset : {0u, 0u, 34u, 52u}) AddU16(loca, offset / 2);
    for (int g = 0; g < chain; g++) AddU16(loca, (52u + 18u * static_cast<unsigned>(g + 1)) / 2);
    AddU16(loca, static_cast<unsigned>(glyf.size()) / 2);

    std::vector<unsigned char> maxp;
    AddU32(maxp, 0x00005000);
    AddU16(maxp, glyphs);

    const std::vector<std::pair<std::string, std::vector<unsigned char>>> tables = {
        {"cmap", CharacterMap(chain)},
        {"glyf", glyf},
        {"head", head},
        {"hhea", hhea},
        {"hmtx", hmtx},
        {"loca", loca},
        {"maxp", maxp},
    };
    std::vector<unsigned char> font;
    AddU32(font, 0x00010000);
    AddU16(font, static_cast<unsigned>(tables.size()));
    AddU16(font, 64);
    AddU16(font, 2);
    AddU16(font, static_cast<unsigned>(tables.size() * 16 - 64));
    uint32_t offset = static_cast<uint32_t>(12 + 16 * tables.size());
    for (const auto &[tag, data] : tables) {
        font.insert(font.end(), tag.begin(), tag.end());
        AddU32(font, 0);
        AddU32(font, offset);
        AddU32(font, static_cast<uint32_t>(data.size()));
        offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
    }
    for (const auto &[tag, data] : tables) {
        font.insert(font.end(), data.begin(), data.end());
        // Padded to four bytes, except the last table, which ends the file
        if (tag != "maxp")
            while (font.size() % 4 != 0) font.push_back(0);
    }
    return font;
}

} // namespace fake
