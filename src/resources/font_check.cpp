/*******************************************************************************************
 *
 *   Halvora - a TrueType font checked before raylib's loader sees it
 *
 *   raylib hands a font file to stb_truetype, which is given no buffer length and trusts
 *   every offset in the file: a cut or scrambled font makes it read far outside the
 *   file. This check walks the same reads the loader makes for our code points, in the
 *   same order and with the same arithmetic, and refuses the font when any of them
 *   would leave the file. It also refuses what stb would turn into a runaway: glyphs
 *   that refer to themselves, bitmaps of absurd sizes, and a font that lacks a letter
 *   of the game's texts.
 *
 ********************************************************************************************/

#include "resources/resources.h"
#include "text/text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// Composite glyphs nest one or two levels in real fonts; stb's recursion has no limit
static constexpr int MAX_COMPONENT_DEPTH = 8;
static constexpr int MAX_COMPONENTS = 256;
// A glyph bitmap larger than this many times the font size is no real glyph
static constexpr int MAX_GLYPH_SIZE_FACTOR = 4;

// Every code point of the text table, both languages, and the digits of the numbers
// written beside them. A font lacking one would leave words unwritten; one holding a
// handful of glyphs gets an atlas from raylib shorter than its space glyph, which
// raylib then copies out of rows past the atlas.
static constexpr int TEXT_CODEPOINT_LIMIT = 512;
static constexpr std::array<bool, TEXT_CODEPOINT_LIMIT> TEXT_CODEPOINTS = [] {
    std::array<bool, TEXT_CODEPOINT_LIMIT> used = {};
    const auto add = [&used](const char *text) {
        for (const char *c = text; *c != '\0';) {
            const unsigned lead = static_cast<unsigned char>(*c++);
            const int length = lead < 0x80 ? 0 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : 3;
            unsigned codepoint = length == 0 ? lead : lead & (0x3f >> length);
            for (int i = 0; i < length; i++) codepoint = codepoint << 6 | (static_cast<unsigned char>(*c++) & 0x3f);
            // A code point past the limit stops the build here
            used.at(codepoint) = true;
        }
    };
    for (const char *text : uiText) add(text);
    for (const char *name : languageNames) add(name);
    add("0123456789");
    return used;
}();

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
namespace {

// A font file's bytes; inside stays true while every read asked for lay inside them.
struct FontBytes {
    const unsigned char *data;
    int64_t size;
    bool inside = true;
};

// The offsets stb_truetype keeps after opening a font.
struct FontTables {
    uint32_t loca = 0;
    uint32_t head = 0;
    uint32_t glyf = 0;
    uint32_t hhea = 0;
    uint32_t hmtx = 0;
    uint32_t indexMap = 0;
    int numGlyphs = 0;
    int indexToLocFormat = 0;
};

// A point of a glyph's outline, in font units, as stb stores it.
struct Point {
    int16_t x = 0;
    int16_t y = 0;
};

} // namespace

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
// Big-endian reads that note a read outside the file instead of making it.
static bool Has(FontBytes &bytes, int64_t at, int64_t length)
{
    if (at < 0 || length < 0 || at > bytes.size - length) bytes.inside = false;
    return bytes.inside;
}

static uint32_t Byte(FontBytes &bytes, int64_t at)
{
    return Has(bytes, at, 1) ? bytes.data[at] : 0;
}

static uint32_t U16(FontBytes &bytes, int64_t at)
{
    return Has(bytes, at, 2) ? (bytes.data[at] << 8 | bytes.data[at + 1]) : 0;
}

static int32_t S16(FontBytes &bytes, int64_t at)
{
    return static_cast<int16_t>(U16(bytes, at));
}

static uint32_t U32(FontBytes &bytes, int64_t at)
{
    return U16(bytes, at) << 16 | U16(bytes, at + 2);
}

// Like stb, the first table with the tag; 0 when there is none.
static uint32_t FindTable(FontBytes &bytes, const char *tag)
{
    const int numTables = static_cast<int>(U16(bytes, 4));
    for (int i = 0; i < numTables && bytes.inside; i++) {
        const int64_t entry = 12 + 16 * i;
        if (Byte(bytes, entry) == uint8_t(tag[0]) && Byte(bytes, entry + 1) == uint8_t(tag[1]) &&
            Byte(bytes, entry + 2) == uint8_t(tag[2]) && Byte(bytes, entry + 3) == uint8_t(tag[3]))
            return U32(bytes, entry + 8);
    }
    return 0;
}

// The table directory itself: a TrueType outline font whose every table lies inside the
// file, which is what a file cut short or overwritten fails first.
static bool DirectoryInside(FontBytes &bytes)
{
    const uint32_t version = U32(bytes, 0);
    if (version != 0x00010000 && version != 0x74727565) return false; // 1.0 or "true"
    const int numTables = static_cast<int>(U16(bytes, 4));
    for (int i = 0; i < numTables && bytes.inside; i++) {
        const int64_t entry = 12 + 16 * i;
        const int64_t offset = U32(bytes, entry + 8);
        const int64_t length = U32(bytes, entry + 12);
        Has(bytes, offset, length);
    }
    return bytes.inside;
}

// stbtt_InitFont: the tables it needs and the character map it picks.
static bool OpenTables(FontBytes &bytes, FontTables &font)
{
    const uint32_t cmap = FindTable(bytes, "cmap");
    font.loca = FindTable(bytes, "loca");
    font.head = FindTable(bytes, "head");
    font.glyf = FindTable(bytes, "glyf");
    font.hhea = FindTable(bytes, "hhea");
    font.hmtx = FindTable(bytes, "hmtx");
    FindTable(bytes, "kern");
    FindTable(bytes, "GPOS");
    // Outlines in a CFF table take stb's other path, which our fonts do not need
    if (cmap == 0 || font.head == 0 || font.hhea == 0 || font.hmtx == 0 || font.glyf == 0 || font.loca == 0)
        return false;

    const uint32_t maxp = FindTable(bytes, "maxp");
    font.numGlyphs = maxp != 0 ? static_cast<int>(U16(bytes, int64_t(maxp) + 4)) : 0xffff;

    const int numTables = static_cast<int>(U16(bytes, int64_t(cmap) + 2));
    for (int i = 0; i < numTables && bytes.inside; i++) {
        const uint32_t record = cmap + 4 + 8 * i;
        const uint32_t platform = U16(bytes, record);
        if (platform == 3) {
            const uint32_t encoding = U16(bytes, int64_t(record) + 2);
            if (encoding == 1 || encoding == 10) font.indexMap = cmap + U32(bytes, int64_t(record) + 4);
        } else if (platform == 0) {
            font.indexMap = cmap + U32(bytes, int64_t(record) + 4);
        }
    }
    if (font.indexMap == 0) return false;

    font.indexToLocFormat = static_cast<int>(U16(bytes, int64_t(font.head) + 50));
    return bytes.inside;
}

// stbtt_FindGlyphIndex, refusing the map formats stb only asserts on.
static int FindGlyph(FontBytes &bytes, const FontTables &font, int codepoint, bool &known)
{
    const int64_t map = font.indexMap;
    const uint32_t format = U16(bytes, map);
    if (format == 0) {
        const int32_t length = static_cast<int32_t>(U16(bytes, map + 2));
        return codepoint < length - 6 ? static_cast<int>(Byte(bytes, map + 6 + codepoint)) : 0;
    }
    if (format == 6) {
        const uint32_t first = U16(bytes, map + 6);
        const uint32_t count = U16(bytes, map + 8);
        const uint32_t cp = static_cast<uint32_t>(codepoint);
        return cp >= first && cp < first + count ? static_cast<int>(U16(bytes, map + 10 + (cp - first) * 2)) : 0;
    }
    if (format == 4) {
        const uint32_t segcount = U16(bytes, map + 6) >> 1;
        uint32_t searchRange = U16(bytes, map + 8) >> 1;
        uint32_t entrySelector = U16(bytes, map + 10);
        const uint32_t rangeShift = U16(bytes, map + 12) >> 1;
        const int64_t endCount = map + 14;
        int64_t search = endCount;
        if (codepoint > 0xffff) return 0;
        if (uint32_t(codepoint) >= U16(bytes, search + rangeShift * 2)) search += rangeShift * 2;
        search -= 2;
        while (entrySelector != 0 && bytes.inside) {
            searchRange = (searchRange >> 1) & 0xffff;
            const uint32_t end = U16(bytes, search + searchRange * 2);
            if (uint32_t(codepoint) > end) search += searchRange * 2;
            entrySelector = (entrySelector - 1) & 0xffff;
        }
        search += 2;
        const uint32_t item = static_cast<uint16_t>((search - endCount) >> 1);
        const uint32_t start = U16(bytes, map + 14 + segcount * 2 + 2 + 2 * item);
        const uint32_t last = U16(bytes, endCount + 2 * item);
        if (uint32_t(codepoint) < start || uint32_t(codepoint) > last) return 0;
        const uint32_t offset = U16(bytes, map + 14 + segcount * 6 + 2 + 2 * item);
        if (offset == 0) return static_cast<uint16_t>(codepoint + S16(bytes, map + 14 + segcount * 4 + 2 + 2 * item));
        return static_cast<int>(U16(bytes, offset + (codepoint - start) * 2 + map + 14 + segcount * 6 + 2 + 2 * item));
    }
    if (format == 12 || format == 13) {
        const uint32_t groups = U32(bytes, map + 12);
        int64_t low = 0;
        int64_t high = static_cast<int32_t>(groups);
        while (low < high && bytes.inside) {
            const int64_t mid = low + ((high - low) >> 1);
            const uint32_t startChar = U32(bytes, map + 16 + mid * 12);
            const uint32_t endChar = U32(bytes, map + 16 + mid * 12 + 4);
            if (uint32_t(codepoint) < startChar) {
                high = mid;
            } else if (uint32_t(codepoint) > endChar) {
                low = mid + 1;
            } else {
                const uint32_t startGlyph = U32(bytes, map + 16 + mid * 12 + 8);
                return static_cast<int>(format == 12 ? startGlyph + codepoint - startChar : startGlyph);
            }
        }
        return 0;
    }
    known = false;
    return 0;
}

// stbtt__GetGlyfOffset, with stb's 32-bit arithmetic.
static int GlyphOffset(FontBytes &bytes, const FontTables &font, int glyph)
{
    if (glyph >= font.numGlyphs || font.indexToLocFormat >= 2) return -1;
    uint32_t g1 = 0;
    uint32_t g2 = 0;
    if (font.indexToLocFormat == 0) {
        g1 = font.glyf + U16(bytes, int64_t(font.loca) + int64_t(glyph) * 2) * 2;
        g2 = font.glyf + U16(bytes, int64_t(font.loca) + int64_t(glyph) * 2 + 2) * 2;
    } else {
        g1 = font.glyf + U32(bytes, int64_t(font.loca) + int64_t(glyph) * 4);
        g2 = font.glyf + U32(bytes, int64_t(font.loca) + int64_t(glyph) * 4 + 4);
    }
    return g1 == g2 ? -1 : static_cast<int32_t>(g1);
}

// stbtt__GetGlyphShapeTT: every byte of the outline it reads, and the one point past its
// own array that it reads when a glyph's last contour is a lone off-curve point. The
// outline's points are added to `outline`, moved as stb moves a composite's parts.
static bool ShapeReadable(FontBytes &bytes, const FontTables &font, int glyph, int depth, int &components,
                          std::vector<Point> &outline)
{
    const int g = GlyphOffset(bytes, font, glyph);
    if (g < 0) return bytes.inside;
    const int contours = S16(bytes, g);

    if (contours > 0) {
        const int64_t endPts = int64_t(g) + 10;
        const int64_t instructions = U16(bytes, endPts + contours * 2);
        int64_t points = endPts + contours * 2 + 2 + instructions;
        const int n = 1 + static_cast<int>(U16(bytes, endPts + contours * 2 - 2));
        if (!bytes.inside) return false;

        std::vector<uint8_t> flags(n);
        uint8_t flag = 0;
        int repeat = 0;
        for (int i = 0; i < n && bytes.inside; i++) {
            if (repeat == 0) {
                flag = static_cast<uint8_t>(Byte(bytes, points++));
                if (flag & 8) repeat = static_cast<int>(Byte(bytes, points++));
            } else {
                repeat--;
            }
            flags[i] = flag;
        }
        // x coordinates, then y: one byte, two bytes or none each, added up in 16 bits as stb does
        const size_t first = outline.size();
        outline.resize(first + n);
        for (int axis = 0; axis < 2 && bytes.inside; axis++) {
            const uint8_t shortBit = axis == 0 ? 2 : 4;
            const uint8_t sameBit = axis == 0 ? 16 : 32;
            int16_t value = 0;
            for (int i = 0; i < n; i++) {
                if (flags[i] & shortBit) {
                    const int delta = static_cast<int>(Byte(bytes, points++));
                    value = static_cast<int16_t>(value + ((flags[i] & sameBit) ? delta : -delta));
                } else if (!(flags[i] & sameBit)) {
                    value = static_cast<int16_t>(value + S16(bytes, points));
                    points += 2;
                }
                (axis == 0 ? outline[first + i].x : outline[first + i].y) = value;
            }
        }
        if (n > 0 && !Has(bytes, points - 1, 1)) return false;

        // The walk that turns points into contours
        int nextMove = 0;
        int j = 0;
        for (int i = 0; i < n; i++) {
            if (nextMove != i) continue;
            if (!(flags[i] & 1)) {
                if (i + 1 >= n) return false;
                if (flags[i + 1] & 1) i++;
            }
            nextMove = 1 + static_cast<int>(U16(bytes, endPts + j * 2));
            j++;
            if (!bytes.inside) return false;
        }
        return true;
    }

    if (contours < 0) {
        if (depth >= MAX_COMPONENT_DEPTH) return false;
        int64_t component = int64_t(g) + 10;
        bool more = true;
        while (more && bytes.inside) {
            if (++components > MAX_COMPONENTS) return false;
            const uint32_t flags = U16(bytes, component);
            const int part = static_cast<int>(U16(bytes, component + 2));
            // A component placed by matching points, which stb does not handle: it asserts,
            // or without asserts reads the point numbers as the next fields
            if (!(flags & 2)) return false;
            component += 4;
            // stb's transform: an offset, then no scale, one, two, or a 2 x 2 matrix
            float mtx[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
            if (flags & 1) {
                mtx[4] = static_cast<float>(S16(bytes, component));
                mtx[5] = static_cast<float>(S16(bytes, component + 2));
                component += 4;
            } else {
                mtx[4] = static_cast<float>(static_cast<int8_t>(Byte(bytes, component)));
                mtx[5] = static_cast<float>(static_cast<int8_t>(Byte(bytes, component + 1)));
                component += 2;
            }
            if (flags & 8) {
                mtx[0] = mtx[3] = static_cast<float>(S16(bytes, component)) / 16384.0f;
                component += 2;
            } else if (flags & 64) {
                mtx[0] = static_cast<float>(S16(bytes, component)) / 16384.0f;
                mtx[3] = static_cast<float>(S16(bytes, component + 2)) / 16384.0f;
                component += 4;
            } else if (flags & 128) {
                for (int k = 0; k < 4; k++) mtx[k] = static_cast<float>(S16(bytes, component + 2 * k)) / 16384.0f;
                component += 8;
            }
            if (!Has(bytes, component - 1, 1)) return false;
            const size_t first = outline.size();
            if (!ShapeReadable(bytes, font, part, depth + 1, components, outline)) return false;
            // Each point as stb moves it, which it then stores in 16 bits
            const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]);
            const float n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
            for (size_t i = first; i < outline.size(); i++) {
                const float x = outline[i].x;
                const float y = outline[i].y;
                const float movedX = m * (mtx[0] * x + mtx[2] * y + mtx[4]);
                const float movedY = n * (mtx[1] * x + mtx[3] * y + mtx[5]);
                if (!(std::fabs(movedX) <= 32767.0f && std::fabs(movedY) <= 32767.0f)) return false;
                outline[i] = Point{static_cast<int16_t>(movedX), static_cast<int16_t>(movedY)};
            }
            more = (flags & 32) != 0;
        }
    }
    return bytes.inside;
}

// stb sizes a glyph's bitmap from the box in its header and clips every outline edge
// that leaves it, at a cost for each of the bitmap's pixels on every row the edge
// spans: a damaged outline far outside its box takes seconds per glyph. Points up to a
// box's size beyond it are allowed.
static bool OutlineInsideBox(FontBytes &bytes, const FontTables &font, int glyph, const std::vector<Point> &outline)
{
    const int g = GlyphOffset(bytes, font, glyph);
    if (g < 0 || outline.empty()) return bytes.inside;
    const int x0 = S16(bytes, int64_t(g) + 2);
    const int y0 = S16(bytes, int64_t(g) + 4);
    const int x1 = S16(bytes, int64_t(g) + 6);
    const int y1 = S16(bytes, int64_t(g) + 8);
    const int width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;
    for (const Point &point : outline)
        if (point.x < x0 - width || point.x > x1 + width || point.y < y0 - height || point.y > y1 + height)
            return false;
    return bytes.inside;
}

// stbtt_GetGlyphBitmapBoxSubpixel: the bitmap stb allocates for the glyph.
static bool BitmapSane(FontBytes &bytes, const FontTables &font, int glyph, float scale, int fontSize)
{
    const int g = GlyphOffset(bytes, font, glyph);
    if (g < 0) return bytes.inside;
    const int x0 = S16(bytes, int64_t(g) + 2);
    const int y0 = S16(bytes, int64_t(g) + 4);
    const int x1 = S16(bytes, int64_t(g) + 6);
    const int y1 = S16(bytes, int64_t(g) + 8);
    const int width = static_cast<int>(std::ceil(x1 * scale)) - static_cast<int>(std::floor(x0 * scale));
    const int height = static_cast<int>(std::ceil(-y0 * scale)) - static_cast<int>(std::floor(-y1 * scale));
    if (width == 0 || height == 0) return bytes.inside;
    const int limit = MAX_GLYPH_SIZE_FACTOR * fontSize;
    return bytes.inside && width > 0 && height > 0 && width <= limit && height <= limit;
}

// stbtt_GetGlyphHMetrics. raylib asks for the advance width alone, which stb reads as
// signed, and makes the space glyph's bitmap that wide: a width of 0x8000 or more
// turns negative there, and raylib then copies a bitmap of about 2^64 bytes.
static bool MetricsReadable(FontBytes &bytes, const FontTables &font, int glyph, float scale, int fontSize)
{
    const int longMetrics = static_cast<int>(U16(bytes, int64_t(font.hhea) + 34));
    const int advance = S16(bytes, int64_t(font.hmtx) + 4 * int64_t(glyph < longMetrics ? glyph : longMetrics - 1));
    return bytes.inside && advance >= 0 && advance * scale <= float(MAX_GLYPH_SIZE_FACTOR * fontSize);
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
bool FontDataReadable(const unsigned char *data, int dataSize, int fontSize, int codepointCount)
{
    if (data == nullptr || dataSize < 12 || fontSize <= 0 || codepointCount <= 0) return false;
    FontBytes bytes = {data, dataSize};
    FontTables font;
    if (!DirectoryInside(bytes) || !OpenTables(bytes, font)) return false;

    // stbtt_ScaleForPixelHeight divides by the line height
    const int lineHeight = S16(bytes, int64_t(font.hhea) + 4) - S16(bytes, int64_t(font.hhea) + 6);
    S16(bytes, int64_t(font.hhea) + 8);
    if (!bytes.inside || lineHeight <= 0) return false;
    const float scale = static_cast<float>(fontSize) / static_cast<float>(lineHeight);

    // raylib's LoadFontData asks for the code points from the space upward; those our
    // texts use must be there
    std::map<int, bool> checked;
    std::vector<Point> outline;
    for (int codepoint = 32; codepoint < 32 + codepointCount; codepoint++) {
        bool known = true;
        const int glyph = FindGlyph(bytes, font, codepoint, known);
        if (!known || !bytes.inside) return false;
        const bool needed = codepoint < TEXT_CODEPOINT_LIMIT && TEXT_CODEPOINTS[codepoint];
        if (glyph <= 0 && needed) return false;
        if (glyph <= 0 || checked.count(glyph) > 0) continue;
        int components = 0;
        outline.clear();
        const bool readable = ShapeReadable(bytes, font, glyph, 0, components, outline) &&
                              OutlineInsideBox(bytes, font, glyph, outline) &&
                              BitmapSane(bytes, font, glyph, scale, fontSize) &&
                              MetricsReadable(bytes, font, glyph, scale, fontSize);
        if (!readable) return false;
        checked[glyph] = true;
    }
    return true;
}
