/*******************************************************************************************
 *
 *   Halvora - a TrueType font checked before raylib's loader sees it
 *
 *   raylib 6.0 hands a font file to the stb_truetype it bundles, version 1.26, which is
 *   given no buffer length and trusts every offset in the file: a cut or scrambled font
 *   makes it read far outside the file. This check walks the same reads that version's
 *   loader makes for our code points, in the same order and with the same arithmetic,
 *   and refuses the font when any of them would leave the file. It also refuses what
 *   stb would turn into a runaway: glyphs that refer to themselves, bitmaps of absurd
 *   sizes, outlines far outside their boxes, and a font that lacks a letter its
 *   caller needs. The limits are in limits.h.
 *
 ********************************************************************************************/

#include "resources/resources.h"

#include "resources/file_bytes.h"
#include "resources/limits.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// raylib's FONT_TTF_DEFAULT_CHARS_PADDING: the room around each glyph in a font's atlas
static constexpr int RAYLIB_GLYPH_PADDING = 4;
// The table directory: the number of tables, then a record of 16 bytes for each
static constexpr int64_t DIRECTORY_NUM_TABLES = 4;
static constexpr int64_t DIRECTORY_RECORDS = 12;
static constexpr int64_t DIRECTORY_RECORD_SIZE = 16;
static constexpr int64_t RECORD_OFFSET = 8;
static constexpr int64_t RECORD_LENGTH = 12;
static constexpr uint32_t VERSION_TRUETYPE = 0x00010000;
static constexpr uint32_t VERSION_TRUE = 0x74727565; // "true", Apple's tag for the same

// Fields of the tables stb reads, from each table's start
static constexpr int64_t MAXP_NUM_GLYPHS = 4;
static constexpr int64_t HEAD_INDEX_TO_LOC_FORMAT = 50;
static constexpr int64_t HHEA_ASCENDER = 4;
static constexpr int64_t HHEA_DESCENDER = 6;
static constexpr int64_t HHEA_LINE_GAP = 8;
static constexpr int64_t HHEA_NUMBER_OF_H_METRICS = 34;
static constexpr int64_t HMTX_LONG_METRIC_SIZE = 4;

// The character map: its encoding records, and the fields of the subtable formats stb reads
static constexpr int64_t CMAP_NUM_TABLES = 2;
static constexpr int64_t CMAP_RECORDS = 4;
static constexpr int64_t CMAP_RECORD_SIZE = 8;
static constexpr int64_t CMAP_RECORD_ENCODING = 2;
static constexpr int64_t CMAP_RECORD_OFFSET = 4;
static constexpr uint32_t PLATFORM_UNICODE = 0;
static constexpr uint32_t PLATFORM_WINDOWS = 3;
static constexpr uint32_t ENCODING_WINDOWS_BMP = 1;
static constexpr uint32_t ENCODING_WINDOWS_FULL = 10;
static constexpr int64_t FORMAT0_LENGTH = 2;
static constexpr int64_t FORMAT0_GLYPHS = 6;
static constexpr int64_t FORMAT6_FIRST = 6;
static constexpr int64_t FORMAT6_COUNT = 8;
static constexpr int64_t FORMAT6_GLYPHS = 10;
static constexpr int64_t FORMAT4_SEG_COUNT_X2 = 6;
static constexpr int64_t FORMAT4_SEARCH_RANGE = 8;
static constexpr int64_t FORMAT4_ENTRY_SELECTOR = 10;
static constexpr int64_t FORMAT4_RANGE_SHIFT = 12;
static constexpr int64_t FORMAT4_END_CODES = 14;
static constexpr int64_t FORMAT12_NUM_GROUPS = 12;
static constexpr int64_t FORMAT12_GROUPS = 16;
static constexpr int64_t FORMAT12_GROUP_SIZE = 12;

// A glyph: its number of contours (negative for a composite), its box, then its outline
static constexpr int64_t GLYPH_CONTOURS = 0;
static constexpr int64_t GLYPH_X_MIN = 2;
static constexpr int64_t GLYPH_Y_MIN = 4;
static constexpr int64_t GLYPH_X_MAX = 6;
static constexpr int64_t GLYPH_Y_MAX = 8;
static constexpr int64_t GLYPH_OUTLINE = 10;
// A simple glyph's point flags
static constexpr uint8_t POINT_ON_CURVE = 1;
static constexpr uint8_t POINT_X_SHORT = 2;
static constexpr uint8_t POINT_Y_SHORT = 4;
static constexpr uint8_t POINT_REPEAT = 8;
static constexpr uint8_t POINT_X_SAME = 16;
static constexpr uint8_t POINT_Y_SAME = 32;
// A composite's component flags
static constexpr uint32_t COMPONENT_ARGS_ARE_WORDS = 1;
static constexpr uint32_t COMPONENT_ARGS_ARE_OFFSETS = 2;
static constexpr uint32_t COMPONENT_SCALE = 8;
static constexpr uint32_t COMPONENT_MORE = 32;
static constexpr uint32_t COMPONENT_X_AND_Y_SCALE = 64;
static constexpr uint32_t COMPONENT_TWO_BY_TWO = 128;
// A component's scales are F2Dot14 numbers: 1.0 is 16384
static constexpr float F2DOT14_ONE = 16384.0f;
// stb keeps the points of an outline in 16 bits
static constexpr float STB_COORDINATE_MAX = 32767.0f;

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
namespace {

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

// A glyph's bitmap as raylib lays it out in the font's atlas
struct GlyphSize {
    int width = 0;
    int height = 0;
};

// The box in a glyph's header, in font units.
struct GlyphBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

} // namespace

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
// Like stb, the first table with the tag; 0 when there is none.
static uint32_t FindTable(FileBytes &bytes, const char *tag)
{
    const int numTables = static_cast<int>(BigU16(bytes, DIRECTORY_NUM_TABLES));
    for (int i = 0; i < numTables && bytes.inside; i++) {
        const int64_t record = DIRECTORY_RECORDS + DIRECTORY_RECORD_SIZE * i;
        if (Byte(bytes, record) == uint8_t(tag[0]) && Byte(bytes, record + 1) == uint8_t(tag[1]) &&
            Byte(bytes, record + 2) == uint8_t(tag[2]) && Byte(bytes, record + 3) == uint8_t(tag[3]))
            return BigU32(bytes, record + RECORD_OFFSET);
    }
    return 0;
}

// The table directory itself: a TrueType outline font whose every table lies inside the
// file, which is what a file cut short or overwritten fails first.
static bool DirectoryInside(FileBytes &bytes)
{
    const uint32_t version = BigU32(bytes, 0);
    if (version != VERSION_TRUETYPE && version != VERSION_TRUE) return false;
    const int numTables = static_cast<int>(BigU16(bytes, DIRECTORY_NUM_TABLES));
    for (int i = 0; i < numTables && bytes.inside; i++) {
        const int64_t record = DIRECTORY_RECORDS + DIRECTORY_RECORD_SIZE * i;
        const int64_t offset = BigU32(bytes, record + RECORD_OFFSET);
        const int64_t length = BigU32(bytes, record + RECORD_LENGTH);
        // stb reads tables anywhere in their range: all of it must lie inside
        HoldInside(bytes, offset, length);
    }
    return bytes.inside;
}

// stbtt_InitFont: the tables it needs and the character map it picks.
static bool OpenTables(FileBytes &bytes, FontTables &font)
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
    font.numGlyphs = maxp != 0 ? static_cast<int>(BigU16(bytes, int64_t(maxp) + MAXP_NUM_GLYPHS)) : 0xffff;

    const int numTables = static_cast<int>(BigU16(bytes, int64_t(cmap) + CMAP_NUM_TABLES));
    for (int i = 0; i < numTables && bytes.inside; i++) {
        // stb's 32-bit arithmetic
        const uint32_t record = cmap + CMAP_RECORDS + CMAP_RECORD_SIZE * i;
        const uint32_t platform = BigU16(bytes, record);
        if (platform == PLATFORM_WINDOWS) {
            const uint32_t encoding = BigU16(bytes, int64_t(record) + CMAP_RECORD_ENCODING);
            if (encoding == ENCODING_WINDOWS_BMP || encoding == ENCODING_WINDOWS_FULL)
                font.indexMap = cmap + BigU32(bytes, int64_t(record) + CMAP_RECORD_OFFSET);
        } else if (platform == PLATFORM_UNICODE) {
            font.indexMap = cmap + BigU32(bytes, int64_t(record) + CMAP_RECORD_OFFSET);
        }
    }
    if (font.indexMap == 0) return false;

    font.indexToLocFormat = static_cast<int>(BigU16(bytes, int64_t(font.head) + HEAD_INDEX_TO_LOC_FORMAT));
    return bytes.inside;
}

// stbtt_FindGlyphIndex, refusing the map formats stb only asserts on.
static int FindGlyph(FileBytes &bytes, const FontTables &font, int codepoint, bool &known)
{
    const int64_t map = font.indexMap;
    const uint32_t format = BigU16(bytes, map);
    if (format == 0) {
        const int32_t length = static_cast<int32_t>(BigU16(bytes, map + FORMAT0_LENGTH));
        return codepoint < length - FORMAT0_GLYPHS ? static_cast<int>(Byte(bytes, map + FORMAT0_GLYPHS + codepoint))
                                                   : 0;
    }
    if (format == 6) {
        const uint32_t first = BigU16(bytes, map + FORMAT6_FIRST);
        const uint32_t count = BigU16(bytes, map + FORMAT6_COUNT);
        const uint32_t cp = static_cast<uint32_t>(codepoint);
        return cp >= first && cp < first + count
                   ? static_cast<int>(BigU16(bytes, map + FORMAT6_GLYPHS + (cp - first) * 2))
                   : 0;
    }
    if (format == 4) {
        // The segments' end codes, start codes, deltas and range offsets follow each
        // other, each array segcount entries of 2 bytes, with 2 bytes between the first two
        const uint32_t segcount = BigU16(bytes, map + FORMAT4_SEG_COUNT_X2) >> 1;
        uint32_t searchRange = BigU16(bytes, map + FORMAT4_SEARCH_RANGE) >> 1;
        uint32_t entrySelector = BigU16(bytes, map + FORMAT4_ENTRY_SELECTOR);
        const uint32_t rangeShift = BigU16(bytes, map + FORMAT4_RANGE_SHIFT) >> 1;
        const int64_t endCount = map + FORMAT4_END_CODES;
        const int64_t startCodes = endCount + segcount * 2 + 2;
        const int64_t deltas = endCount + segcount * 4 + 2;
        const int64_t rangeOffsets = endCount + segcount * 6 + 2;
        int64_t search = endCount;
        if (codepoint > 0xffff) return 0;
        if (uint32_t(codepoint) >= BigU16(bytes, search + rangeShift * 2)) search += rangeShift * 2;
        search -= 2;
        while (entrySelector != 0 && bytes.inside) {
            searchRange = (searchRange >> 1) & 0xffff;
            const uint32_t end = BigU16(bytes, search + searchRange * 2);
            if (uint32_t(codepoint) > end) search += searchRange * 2;
            entrySelector = (entrySelector - 1) & 0xffff;
        }
        search += 2;
        const uint32_t item = static_cast<uint16_t>((search - endCount) >> 1);
        const uint32_t start = BigU16(bytes, startCodes + 2 * item);
        const uint32_t last = BigU16(bytes, endCount + 2 * item);
        if (uint32_t(codepoint) < start || uint32_t(codepoint) > last) return 0;
        const uint32_t offset = BigU16(bytes, rangeOffsets + 2 * item);
        if (offset == 0) return static_cast<uint16_t>(codepoint + BigS16(bytes, deltas + 2 * item));
        return static_cast<int>(BigU16(bytes, offset + (codepoint - start) * 2 + rangeOffsets + 2 * item));
    }
    if (format == 12 || format == 13) {
        const uint32_t groups = BigU32(bytes, map + FORMAT12_NUM_GROUPS);
        int64_t low = 0;
        int64_t high = static_cast<int32_t>(groups);
        while (low < high && bytes.inside) {
            const int64_t mid = low + ((high - low) >> 1);
            const int64_t group = map + FORMAT12_GROUPS + mid * FORMAT12_GROUP_SIZE;
            const uint32_t startChar = BigU32(bytes, group);
            const uint32_t endChar = BigU32(bytes, group + 4);
            if (uint32_t(codepoint) < startChar) {
                high = mid;
            } else if (uint32_t(codepoint) > endChar) {
                low = mid + 1;
            } else {
                const uint32_t startGlyph = BigU32(bytes, group + 8);
                return static_cast<int>(format == 12 ? startGlyph + codepoint - startChar : startGlyph);
            }
        }
        return 0;
    }
    known = false;
    return 0;
}

// stbtt__GetGlyfOffset, with stb's 32-bit arithmetic.
static int GlyphOffset(FileBytes &bytes, const FontTables &font, int glyph)
{
    if (glyph >= font.numGlyphs || font.indexToLocFormat >= 2) return -1;
    uint32_t g1 = 0;
    uint32_t g2 = 0;
    if (font.indexToLocFormat == 0) {
        g1 = font.glyf + BigU16(bytes, int64_t(font.loca) + int64_t(glyph) * 2) * 2;
        g2 = font.glyf + BigU16(bytes, int64_t(font.loca) + int64_t(glyph) * 2 + 2) * 2;
    } else {
        g1 = font.glyf + BigU32(bytes, int64_t(font.loca) + int64_t(glyph) * 4);
        g2 = font.glyf + BigU32(bytes, int64_t(font.loca) + int64_t(glyph) * 4 + 4);
    }
    return g1 == g2 ? -1 : static_cast<int32_t>(g1);
}

// stbtt_GetGlyphBox: the box in the header of the glyph at g.
static GlyphBox ReadBox(FileBytes &bytes, int g)
{
    return {BigS16(bytes, int64_t(g) + GLYPH_X_MIN), BigS16(bytes, int64_t(g) + GLYPH_Y_MIN),
            BigS16(bytes, int64_t(g) + GLYPH_X_MAX), BigS16(bytes, int64_t(g) + GLYPH_Y_MAX)};
}

// stbtt__GetGlyphShapeTT for the glyph at g: every byte of the outline it reads, and the
// one point past its own array that it reads when a glyph's last contour is a lone
// off-curve point. The outline's points are added to `outline`, moved as stb moves a
// composite's parts.
static bool ShapeReadable(FileBytes &bytes, const FontTables &font, int g, int depth, int &components,
                          std::vector<Point> &outline)
{
    if (g < 0) return bytes.inside;
    const int contours = BigS16(bytes, int64_t(g) + GLYPH_CONTOURS);

    if (contours > 0) {
        const int64_t endPts = int64_t(g) + GLYPH_OUTLINE;
        const int64_t instructions = BigU16(bytes, endPts + contours * 2);
        int64_t points = endPts + contours * 2 + 2 + instructions;
        const int n = 1 + static_cast<int>(BigU16(bytes, endPts + contours * 2 - 2));
        if (!bytes.inside) return false;

        std::vector<uint8_t> flags(n);
        uint8_t flag = 0;
        int repeat = 0;
        for (int i = 0; i < n && bytes.inside; i++) {
            if (repeat == 0) {
                flag = static_cast<uint8_t>(Byte(bytes, points++));
                if (flag & POINT_REPEAT) repeat = static_cast<int>(Byte(bytes, points++));
            } else {
                repeat--;
            }
            flags[i] = flag;
        }
        // x coordinates, then y: one byte, two bytes or none each, added up in 16 bits as stb does
        const size_t first = outline.size();
        outline.resize(first + n);
        for (int axis = 0; axis < 2 && bytes.inside; axis++) {
            const uint8_t shortBit = axis == 0 ? POINT_X_SHORT : POINT_Y_SHORT;
            const uint8_t sameBit = axis == 0 ? POINT_X_SAME : POINT_Y_SAME;
            int16_t value = 0;
            for (int i = 0; i < n; i++) {
                if (flags[i] & shortBit) {
                    const int delta = static_cast<int>(Byte(bytes, points++));
                    value = static_cast<int16_t>(value + ((flags[i] & sameBit) ? delta : -delta));
                } else if (!(flags[i] & sameBit)) {
                    value = static_cast<int16_t>(value + BigS16(bytes, points));
                    points += 2;
                }
                (axis == 0 ? outline[first + i].x : outline[first + i].y) = value;
            }
        }
        if (n > 0 && !HoldInside(bytes, points - 1, 1)) return false;

        // The walk that turns points into contours
        int nextMove = 0;
        int j = 0;
        for (int i = 0; i < n; i++) {
            if (nextMove != i) continue;
            if (!(flags[i] & POINT_ON_CURVE)) {
                if (i + 1 >= n) return false;
                if (flags[i + 1] & POINT_ON_CURVE) i++;
            }
            nextMove = 1 + static_cast<int>(BigU16(bytes, endPts + j * 2));
            j++;
            if (!bytes.inside) return false;
        }
        return true;
    }

    if (contours < 0) {
        if (depth >= FONT_MAX_COMPONENT_DEPTH) return false;
        int64_t component = int64_t(g) + GLYPH_OUTLINE;
        bool more = true;
        while (more && bytes.inside) {
            if (++components > FONT_MAX_COMPONENTS) return false;
            const uint32_t flags = BigU16(bytes, component);
            const int part = static_cast<int>(BigU16(bytes, component + 2));
            // A component placed by matching points, which stb does not handle: it asserts,
            // or without asserts reads the point numbers as the next fields
            // (font/composite-by-matching-points.ttf)
            if (!(flags & COMPONENT_ARGS_ARE_OFFSETS)) return false;
            component += 4;
            // stb's transform: an offset, then no scale, one, two, or a 2 x 2 matrix
            float mtx[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
            if (flags & COMPONENT_ARGS_ARE_WORDS) {
                mtx[4] = static_cast<float>(BigS16(bytes, component));
                mtx[5] = static_cast<float>(BigS16(bytes, component + 2));
                component += 4;
            } else {
                mtx[4] = static_cast<float>(static_cast<int8_t>(Byte(bytes, component)));
                mtx[5] = static_cast<float>(static_cast<int8_t>(Byte(bytes, component + 1)));
                component += 2;
            }
            if (flags & COMPONENT_SCALE) {
                mtx[0] = mtx[3] = static_cast<float>(BigS16(bytes, component)) / F2DOT14_ONE;
                component += 2;
            } else if (flags & COMPONENT_X_AND_Y_SCALE) {
                mtx[0] = static_cast<float>(BigS16(bytes, component)) / F2DOT14_ONE;
                mtx[3] = static_cast<float>(BigS16(bytes, component + 2)) / F2DOT14_ONE;
                component += 4;
            } else if (flags & COMPONENT_TWO_BY_TWO) {
                for (int k = 0; k < 4; k++) mtx[k] = static_cast<float>(BigS16(bytes, component + 2 * k)) / F2DOT14_ONE;
                component += 8;
            }
            if (!HoldInside(bytes, component - 1, 1)) return false;
            const size_t first = outline.size();
            const int partAt = GlyphOffset(bytes, font, part);
            if (!ShapeReadable(bytes, font, partAt, depth + 1, components, outline)) return false;
            // Each point as stb moves it, which it then stores in 16 bits
            const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]);
            const float n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
            for (size_t i = first; i < outline.size(); i++) {
                const float x = outline[i].x;
                const float y = outline[i].y;
                const float movedX = m * (mtx[0] * x + mtx[2] * y + mtx[4]);
                const float movedY = n * (mtx[1] * x + mtx[3] * y + mtx[5]);
                if (!(std::fabs(movedX) <= STB_COORDINATE_MAX && std::fabs(movedY) <= STB_COORDINATE_MAX)) return false;
                outline[i] = Point{static_cast<int16_t>(movedX), static_cast<int16_t>(movedY)};
            }
            more = (flags & COMPONENT_MORE) != 0;
        }
    }
    return bytes.inside;
}

// stb sizes a glyph's bitmap from the box in its header and clips every outline edge
// that leaves it, at a cost for each of the bitmap's pixels on every row the edge
// spans. Every point must lie within the box grown on each side by
// FONT_OUTLINE_MAX_BOXES_OUTSIDE times the box's own size (its width left and right,
// its height below and above, counting both edges' units): a point may be as far
// outside as the box is wide or tall, and the outline spans at most three boxes.
static bool OutlineNearBox(const GlyphBox &box, const std::vector<Point> &outline)
{
    const int width = box.x1 - box.x0 + 1;
    const int height = box.y1 - box.y0 + 1;
    const int marginX = FONT_OUTLINE_MAX_BOXES_OUTSIDE * width;
    const int marginY = FONT_OUTLINE_MAX_BOXES_OUTSIDE * height;
    for (const Point &point : outline)
        if (point.x < box.x0 - marginX || point.x > box.x1 + marginX || point.y < box.y0 - marginY ||
            point.y > box.y1 + marginY)
            return false;
    return true;
}

// stbtt_GetGlyphBitmapBoxSubpixel: the bitmap stb allocates for the glyph; stb
// allocates none for a glyph of no width or no height, and raylib keeps it as 0 x 0.
static GlyphSize BitmapSize(const GlyphBox &box, float scale)
{
    const int width = static_cast<int>(std::ceil(box.x1 * scale)) - static_cast<int>(std::floor(box.x0 * scale));
    const int height = static_cast<int>(std::ceil(-box.y0 * scale)) - static_cast<int>(std::floor(-box.y1 * scale));
    if (width == 0 || height == 0) return GlyphSize{};
    return GlyphSize{width, height};
}

static bool BitmapSane(const GlyphSize &size, int fontSize)
{
    if (size.width == 0) return true;
    const int limit = FONT_MAX_GLYPH_SIZE_FACTOR * fontSize;
    return size.width > 0 && size.height > 0 && size.width <= limit && size.height <= limit;
}

// raylib's GenImageFontAtlas with its basic packing, which LoadFontFromMemory uses:
// the atlas sized from the glyphs' total width, glyphs side by side in rows of the
// font's size, the atlas twice as tall whenever a row would start too low. raylib
// then copies every glyph's rectangle back out of the atlas, so each must lie inside
// it; a glyph taller than the font's size in the last row, or wider than the atlas,
// would be read past its end (font/atlas-shorter-than-a-glyph.ttf).
static bool AtlasHoldsGlyphs(const std::vector<GlyphSize> &glyphs, int fontSize)
{
    int64_t totalWidth = 0;
    for (const GlyphSize &glyph : glyphs) totalWidth += glyph.width + 2 * RAYLIB_GLYPH_PADDING;
    const int paddedFontSize = fontSize + 2 * RAYLIB_GLYPH_PADDING;
    // raylib's own sums, in its own types
    const float totalArea = static_cast<float>(static_cast<int>(totalWidth) * paddedFontSize) * 1.2f;
    const int imageSize = static_cast<int>(powf(2.0f, ceilf(logf(sqrtf(totalArea)) / logf(2.0f))));
    const int width = imageSize;
    int64_t height = totalArea < static_cast<float>((imageSize * imageSize) / 2) ? imageSize / 2 : imageSize;

    int64_t x = RAYLIB_GLYPH_PADDING;
    int64_t y = RAYLIB_GLYPH_PADDING;
    for (const GlyphSize &glyph : glyphs) {
        if (x >= width - glyph.width - 2 * RAYLIB_GLYPH_PADDING) {
            x = RAYLIB_GLYPH_PADDING;
            y += fontSize + 2 * RAYLIB_GLYPH_PADDING;
            if (y > height - fontSize - RAYLIB_GLYPH_PADDING) height *= 2;
        }
        if (x + glyph.width > width || y + glyph.height > height) return false;
        x += glyph.width + 2 * RAYLIB_GLYPH_PADDING;
    }
    return true;
}

// stbtt_GetGlyphHMetrics. raylib asks for the advance width alone, which stb reads as
// signed, and makes the space glyph's bitmap that wide: a width of 0x8000 or more
// turns negative there, and raylib then copies a bitmap of about 2^64 bytes
// (font/advance-widths-0x8000.ttf).
static bool MetricsReadable(FileBytes &bytes, const FontTables &font, int glyph, float scale, int fontSize,
                            int &scaledAdvance)
{
    const int longMetrics = static_cast<int>(BigU16(bytes, int64_t(font.hhea) + HHEA_NUMBER_OF_H_METRICS));
    const int metric = glyph < longMetrics ? glyph : longMetrics - 1;
    const int advance = BigS16(bytes, int64_t(font.hmtx) + HMTX_LONG_METRIC_SIZE * int64_t(metric));
    scaledAdvance = static_cast<int>(static_cast<float>(advance) * scale);
    return bytes.inside && advance >= 0 && advance * scale <= float(FONT_MAX_GLYPH_SIZE_FACTOR * fontSize);
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
bool FontDataLoadable(const unsigned char *data, int dataSize, int fontSize, int codepointCount,
                      std::span<const bool> needed)
{
    if (data == nullptr || dataSize < DIRECTORY_RECORDS || fontSize <= 0 || codepointCount <= 0) return false;
    FileBytes bytes = {data, dataSize};
    FontTables font;
    if (!DirectoryInside(bytes) || !OpenTables(bytes, font)) return false;

    // stbtt_ScaleForPixelHeight divides by the line height
    const int lineHeight =
        BigS16(bytes, int64_t(font.hhea) + HHEA_ASCENDER) - BigS16(bytes, int64_t(font.hhea) + HHEA_DESCENDER);
    BigS16(bytes, int64_t(font.hhea) + HHEA_LINE_GAP);
    if (!bytes.inside || lineHeight <= 0) return false;
    const float scale = static_cast<float>(fontSize) / static_cast<float>(lineHeight);

    // raylib's LoadFontData asks for the code points from the space upward; those our
    // caller needs must be there
    std::map<int, GlyphSize> checked;
    std::vector<GlyphSize> atlasGlyphs;
    std::vector<Point> outline;
    for (int codepoint = 32; codepoint < 32 + codepointCount; codepoint++) {
        bool known = true;
        const int glyph = FindGlyph(bytes, font, codepoint, known);
        if (!known || !bytes.inside) return false;
        // A font lacking one would leave words unwritten; one holding a handful of
        // glyphs gets an atlas from raylib shorter than its space glyph, which raylib
        // then copies out of rows past the atlas: font/four-narrow-glyphs.ttf (the
        // damage few-glyphs)
        if (glyph <= 0 && static_cast<size_t>(codepoint) < needed.size() && needed[codepoint]) return false;
        if (glyph <= 0) continue;
        if (const auto found = checked.find(glyph); found != checked.end()) {
            atlasGlyphs.push_back(found->second);
            continue;
        }

        // A glyph of no outline has no box either, and stb gives it an empty bitmap.
        // raylib replaces the space's bitmap with an empty one of its own without
        // freeing stb's: a space with an outline would leak at every load
        // (font/space-glyph-with-outline.ttf)
        const int g = GlyphOffset(bytes, font, glyph);
        if (codepoint == ' ' && g >= 0) return false;
        GlyphSize size;
        if (g >= 0) {
            int components = 0;
            outline.clear();
            if (!ShapeReadable(bytes, font, g, 0, components, outline)) return false;
            const GlyphBox box = ReadBox(bytes, g);
            size = BitmapSize(box, scale);
            if (!bytes.inside || !OutlineNearBox(box, outline) || !BitmapSane(size, fontSize)) return false;
        }
        int advance = 0;
        if (!MetricsReadable(bytes, font, glyph, scale, fontSize, advance)) return false;
        checked[glyph] = size;
        // raylib's space is an empty bitmap as wide as its advance and the font's size tall
        atlasGlyphs.push_back(codepoint == ' ' ? GlyphSize{advance, fontSize} : size);
    }
    return AtlasHoldsGlyphs(atlasGlyphs, fontSize);
}
