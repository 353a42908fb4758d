// The pictures: pixel-art sprites from character grids, smooth icons and
// decorations drawn at four times their size and averaged down, and the two
// backgrounds painted pixel by pixel from layered curves.
#include "assetgen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <raylib.h>
#include <zlib.h>

namespace {

constexpr float PI_F = 3.14159265f;

// The one palette of the sprites and icons.
constexpr Color OUTLINE = {34, 28, 46, 255};
constexpr Color SKIN = {242, 196, 150, 255};
constexpr Color CHEEK = {232, 136, 120, 255};
constexpr Color HAIR = {120, 66, 40, 255};
constexpr Color SHIRT = {40, 150, 170, 255};
constexpr Color SHIRT_DARK = {28, 104, 128, 255};
constexpr Color PANTS = {52, 70, 140, 255};
constexpr Color BOOT = {96, 56, 36, 255};
constexpr Color PAPER = {250, 248, 240, 255};
constexpr Color AMBER = {250, 200, 60, 255};
constexpr Color AMBER_DARK = {200, 130, 30, 255};
constexpr Color AMBER_LIGHT = {255, 240, 160, 255};
constexpr Color PLUM = {150, 70, 170, 255};
constexpr Color PLUM_DARK = {100, 44, 124, 255};
constexpr Color PLUM_LIGHT = {200, 130, 215, 255};
constexpr Color GEM = {90, 180, 230, 255};
constexpr Color GEM_DARK = {50, 110, 180, 255};
constexpr Color GEM_LIGHT = {180, 230, 250, 255};
constexpr Color WOOD = {168, 110, 60, 255};
constexpr Color WOOD_DARK = {116, 70, 38, 255};
constexpr Color LEAF = {90, 180, 70, 255};
constexpr Color LEAF_DARK = {50, 130, 50, 255};
constexpr Color SIGNAL_RED = {214, 52, 60, 255};
constexpr Color SIGNAL_RED_DARK = {150, 30, 44, 255};
constexpr Color STEEL = {170, 172, 184, 255};
constexpr Color STEEL_DARK = {96, 96, 112, 255};
constexpr Color SKY_BLUE = {52, 120, 210, 255};
// Fully transparent, so it serves both as the blank canvas most pictures start from and as the
// colour that erases a pixel again.
constexpr Color CLEAR = {0, 0, 0, 0};

struct PaletteKey {
    char key;
    Color color;
};

// The '.' of the grids is left out on purpose of the lookup: GridColor turns any character without
// an entry here into CLEAR, so a mistyped letter shows up as a hole, not as an error. The first
// match wins.
constexpr PaletteKey GRID_KEYS[] = {
    {'o', OUTLINE},    {'s', SKIN},       {'r', CHEEK}, {'h', HAIR},       {'t', SHIRT},
    {'T', SHIRT_DARK}, {'p', PANTS},      {'b', BOOT},  {'w', PAPER},      {'v', PLUM},
    {'d', PLUM_DARK},  {'V', PLUM_LIGHT}, {'g', AMBER}, {'G', AMBER_DARK},
};

// Row 31 is blank and the boots' outline ends on row 30. MakeIcon counts on this when it stands
// the player on the hill, so a grid with other feet needs a change there too.
constexpr std::string_view PLAYER_GRID[] = {
    "................", "....oooooooo....", "...ohhhhhhhho...", "...ohhhhhhhho...", "...ohssssssso...",
    "...osssssssso...", "...ossossosso...", "...ossossosso...", "...osrssssrso...", "...osssoossso...",
    "....osssssso....", ".....oooooo.....", "...oottttttoo...", "..otttttttttto..", ".otttttttttttto.",
    ".ottottttttotto.", ".ottottttttotto.", ".ottoTTTTTTotto.", ".ossobbbbbbosso.", "..oo.pppppp.oo..",
    "....oppppppo....", "....oppppppo....", "....oppooppo....", "....oppooppo....", "....oppooppo....",
    "....oppooppo....", "....oppooppo....", "....oppooppo....", "....obboobbo....", "...obbboobbbo...",
    "...oooo..oooo...", "................",
};

constexpr std::string_view ENEMY_GRID[] = {
    "................", "................", "................", "......oooo......",
    "....oovvvvoo....", "...ovVVvvvvvo...", "..ovVvvvvvvvvo..", "..ovoovvvvoovo..",
    "..ovwwwvvwwwvo..", ".ovvwowvvwowvvo.", ".ovvvvvvvvvvvvo.", ".ovvvoooooovvvo.",
    ".ovvvowvvwovvvo.", ".odvvvvvvvvvvdo.", "..oddddddddddo..", "..oooo....oooo..",
};

// A grid row of the wrong width is a typo; the static_asserts below catch it.
constexpr bool GridRowsFit(const std::string_view *rows, int count, int width)
{
    // Run at compile time by the static_asserts. A count larger than the array fails to compile as
    // well, because a constant expression cannot read past an array's end; a smaller count leaves
    // the last rows unchecked.
    for (int i = 0; i < count; i++) {
        if (static_cast<int>(rows[i].size()) != width) return false;
    }
    return true;
}

Color GridColor(char key)
{
    for (const PaletteKey &entry : GRID_KEYS) {
        if (entry.key == key) return entry.color;
    }
    return CLEAR;
}

// Paints a character grid one pixel per character, then scales it up by an
// integer factor with nearest-neighbour sampling, so the pixels stay crisp.
Image ImageFromGrid(const std::string_view *rows, int rowCount, int scale)
{
    // The first row sets the width for all of them, so there must be at least one row and no row
    // may be shorter than it.
    const int width = static_cast<int>(rows[0].size());
    Image image = GenImageColor(width, rowCount, CLEAR);
    for (int y = 0; y < rowCount; y++) {
        for (int x = 0; x < width; x++) {
            ImageDrawPixel(&image, x, y, GridColor(rows[y][x]));
        }
    }
    // With an integer factor each grid pixel becomes a block of scale x scale equal pixels: the 16
    // x 32 player at scale 2 comes out as 32 x 64.
    ImageResizeNN(&image, width * scale, rowCount * scale);
    return image;
}

// Takes over the image and frees its pixels whether or not the export worked, so a caller can pass
// a freshly made picture straight in and must not use it afterwards. The pilt directory has to
// exist already; main creates it.
bool Save(Image image, const std::string &outDir, const char *name)
{
    const std::string path = outDir + "/pilt/" + name;
    const bool ok = ExportImage(image, path.c_str());
    UnloadImage(image);
    return ok;
}

// The backgrounds are the largest pictures by far, and each screen that shows one
// decodes it on entry. Of the PNG forms raylib's decoder reads, a palette of at most
// 256 colours with every row unfiltered decodes and uploads fastest, tied with
// unfiltered RGB, at a quarter of its file size (docs/figures.md); filtered rows
// (Sub, Average, Paeth, or a per-row choice) and RGBA take two to six times as long.
struct Swatch {
    // Packed as 0xRRGGBB, the layout that Channel takes apart and SavePalettePng's pack puts
    // together.
    uint32_t rgb;
    // How many pixels of the picture have this colour; it is the weight in the median and in the
    // mean.
    long count;
};

// Channel 0 is red, 1 green and 2 blue, by shifts of 16, 8 and 0 bits: channel 1 of 0x5266A0 is
// 0x66.
int Channel(uint32_t rgb, int channel)
{
    return static_cast<int>((rgb >> (16 - 8 * channel)) & 0xFFu);
}

// Median cut: the box with the widest channel range is split at the pixel-weighted
// median of that channel until there are 256 boxes; each becomes its weighted mean.
// Smooth gradients thus keep steps of one or two levels.
std::vector<Color> MedianCut(std::vector<Swatch> swatches)
{
    // A box is a half-open range of indexes into swatches. Splitting sorts swatches inside one
    // box's range alone, so the ranges of the other boxes stay valid.
    std::vector<std::pair<size_t, size_t>> boxes = {{0, swatches.size()}};
    // The spread of one channel over a box. It is 0 for a box of one swatch, which is therefore
    // never chosen for a split.
    auto range = [&](std::pair<size_t, size_t> box, int channel) {
        int low = 255, high = 0;
        for (size_t i = box.first; i < box.second; i++) {
            low = std::min(low, Channel(swatches[i].rgb, channel));
            high = std::max(high, Channel(swatches[i].rgb, channel));
        }
        return high - low;
    };
    // 256 is the most that an 8-bit palette index can address, and SavePalettePng stores the index
    // in an unsigned char.
    while (boxes.size() < 256) {
        int widest = 0, widestChannel = 0;
        // One past the last box stands for "none found"; it is still there after the search if no
        // box has any spread left.
        size_t widestBox = boxes.size();
        for (size_t b = 0; b < boxes.size(); b++) {
            for (int channel = 0; channel < 3; channel++) {
                // Strictly greater, so a tie goes to the earlier box and, within a box, to red
                // before green before blue. This keeps the palette the same from run to run.
                if (range(boxes[b], channel) > widest) {
                    widest = range(boxes[b], channel);
                    widestChannel = channel;
                    widestBox = b;
                }
            }
        }
        // Every box is down to a single colour. A picture with 256 colours or fewer ends here and
        // keeps each of its colours exactly.
        if (widestBox == boxes.size()) break;
        // Copies, not references: the box is overwritten below, and push_back may move the whole
        // vector.
        const auto [first, last] = boxes[widestBox];
        // Ties in the channel are broken by the full colour. As the swatches' colours are all
        // different, the order is then total, and std::sort, which is not stable, has one possible
        // result.
        std::sort(swatches.begin() + first, swatches.begin() + last, [&](const Swatch &a, const Swatch &b) {
            const int ca = Channel(a.rgb, widestChannel);
            const int cb = Channel(b.rgb, widestChannel);
            return ca != cb ? ca < cb : a.rgb < b.rgb;
        });
        long total = 0;
        for (size_t i = first; i < last; i++) total += swatches[i].count;
        // A chosen box has at least two swatches. Starting at first + 1 and stopping at last - 1
        // leaves one or more on each side, even when a single colour outweighs the rest. With
        // counts 2, 3, 5, 1 the total is 11; seen goes 2, 5, 10, and the split falls after the
        // third swatch.
        size_t split = first + 1;
        long seen = swatches[first].count;
        while (split < last - 1 && seen * 2 < total) seen += swatches[split++].count;
        // The lower part keeps the box's place and the upper part goes to the end, so a box's
        // position becomes its palette index.
        boxes[widestBox] = {first, split};
        boxes.push_back({split, last});
    }
    std::vector<Color> palette;
    for (const auto &[first, last] : boxes) {
        // The largest sum, 3840 x 2160 pixels at level 255, is 2,115,072,000.
        long sum[3] = {0, 0, 0};
        long count = 0;
        for (size_t i = first; i < last; i++) {
            for (int channel = 0; channel < 3; channel++)
                sum[channel] += Channel(swatches[i].rgb, channel) * swatches[i].count;
            count += swatches[i].count;
        }
        // Adding half the count rounds to the nearest level: three pixels of 10 and one of 13 sum
        // to 43, and (43 + 2) / 4 gives 11. The count must not be zero, so the picture needs at
        // least one pixel.
        auto mean = [&](int channel) { return static_cast<unsigned char>((sum[channel] + count / 2) / count); };
        palette.push_back({mean(0), mean(1), mean(2), 255});
    }
    return palette;
}

// Appends the value with its high byte first, the order PNG and the zlib trailer use: 3840 becomes
// 00 00 0F 00.
void Put32(std::vector<unsigned char> *out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<unsigned char>(value >> shift));
}

// Appends one PNG chunk: length, four-letter type, data, CRC. The type must have at least four
// characters, of which the first four are taken.
void PutChunk(std::vector<unsigned char> *out, const char *type, const std::vector<unsigned char> &data)
{
    // The length counts the data alone, while the CRC below covers the type as well; that is why
    // type and data are joined in one buffer first. For an empty chunk such as IEND the length is
    // 0 and the CRC is that of the type.
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out->insert(out->end(), typed.begin(), typed.end());
    Put32(out, ComputeCRC32(typed.data(), static_cast<int>(typed.size())));
}

// An opaque picture as an 8-bit palette PNG with unfiltered rows.
bool SavePalettePng(Image image, const std::string &outDir, const char *name)
{
    // Gives four bytes per pixel, so the data can be read as an array of Color. Alpha is dropped
    // when the colours are packed, hence the need for an opaque picture. The function takes over
    // the image and frees it.
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const Color *pixels = static_cast<const Color *>(image.data);
    const size_t count = static_cast<size_t>(image.width) * image.height;
    auto pack = [](Color c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; };
    // An ordered map, so the swatches reach MedianCut in ascending colour order on every run.
    std::map<uint32_t, long> histogram;
    for (size_t i = 0; i < count; i++) histogram[pack(pixels[i])]++;
    std::vector<Swatch> swatches;
    for (const auto &[rgb, n] : histogram) swatches.push_back({rgb, n});
    const std::vector<Color> palette = MedianCut(swatches);

    // The search through the palette is done once per distinct colour instead of once per pixel;
    // the rows below then just look the answer up.
    std::map<uint32_t, unsigned char> nearest;
    for (const auto &[rgb, n] : histogram) {
        int best = 0;
        // Above any real distance, which is at most 3 x 255 x 255 = 195,075, so the first palette
        // entry is taken and later ones have to beat it. Equal distances keep the lower index.
        int bestDistance = 1 << 30;
        for (size_t p = 0; p < palette.size(); p++) {
            const int dr = palette[p].r - Channel(rgb, 0);
            const int dg = palette[p].g - Channel(rgb, 1);
            const int db = palette[p].b - Channel(rgb, 2);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(p);
            }
        }
        nearest[rgb] = static_cast<unsigned char>(best);
    }
    std::vector<unsigned char> rows;
    // One index per pixel plus one filter byte per row: 8,294,400 + 2,160 bytes for a background.
    rows.reserve(count + image.height);
    for (int y = 0; y < image.height; y++) {
        rows.push_back(0); // filter type None
        for (int x = 0; x < image.width; x++)
            rows.push_back(nearest[pack(pixels[static_cast<size_t>(y) * image.width + x])]);
    }
    // Frees the pixels, so the pixels pointer is dead from here on. The width and height are plain
    // members of this copy of the struct and are still read for the header below.
    UnloadImage(image);

    // zlib stream: header, raylib's deflate, Adler-32 of the raw rows
    int deflatedSize = 0;
    // CompressData returns a bare deflate stream. PNG wants it inside a zlib stream, so the two
    // header bytes and the checksum are put around it by hand.
    unsigned char *deflated = CompressData(rows.data(), static_cast<int>(rows.size()), &deflatedSize);
    // Read as one big-endian number the header must be a multiple of 31, which zlib readers check:
    // 0x78DA is 30938 = 31 x 998.
    std::vector<unsigned char> zlib = {0x78, 0xDA};
    zlib.insert(zlib.end(), deflated, deflated + deflatedSize);
    // raylib allocated this buffer, so raylib's own MemFree releases it, after the bytes are
    // copied.
    MemFree(deflated);
    // The inner call returns Adler-32's starting value, 1. The sum runs over the rows before
    // compression, because a reader checks it against what it has inflated.
    Put32(&zlib, static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), rows.data(), static_cast<uInt>(rows.size()))));

    // Exactly 13 bytes as PNG requires: four for the width, four for the height and five
    // single-byte settings.
    std::vector<unsigned char> header;
    Put32(&header, static_cast<uint32_t>(image.width));
    Put32(&header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 3, 0, 0, 0}); // 8 bits, palette, deflate, no filter method, no interlace
    // Three bytes per entry, in palette order, since the indexes in the rows refer to that order.
    std::vector<unsigned char> colors;
    for (const Color c : palette) colors.insert(colors.end(), {c.r, c.g, c.b});
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG fixes this order: IHDR first, the palette before the pixels that index it, IEND last.
    PutChunk(&file, "IHDR", header);
    PutChunk(&file, "PLTE", colors);
    PutChunk(&file, "IDAT", zlib);
    PutChunk(&file, "IEND", {});
    const std::string path = outDir + "/pilt/" + name;
    return SaveFileData(path.c_str(), file.data(), static_cast<int>(file.size()));
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Blends from a at t = 0 to b at t = 1, alpha included. Callers rely on the clamp: they pass a
// distance to an edge, or a height over a fade length, which may run below 0 or past 1.
Color Mix(Color a, Color b, float t)
{
    t = Clamp01(t);
    auto channel = [t](unsigned char p, unsigned char q) {
        // The bytes are promoted to int, so q - p may be negative. Mixing PAPER with STEEL at 0.4
        // gives red 250 + (170 - 250) x 0.4 = 218.
        return static_cast<unsigned char>(std::lround(p + (q - p) * t));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// A repeatable pseudo-random number in [0, 1) for integer coordinates.
float Hash(int x, int y, int seed)
{
    // Unsigned arithmetic wraps by definition, so the result is the same on every run. The seed
    // gives independent patterns for the same coordinates, as for the grass and the stars.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds every 24-bit integer exactly, so the largest result is 16777215 / 16777216,
    // which stays below 1. With all 32 bits, rounding could reach 1.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

// Averages factor x factor blocks with alpha weighting, so edges drawn at the
// large size come out smooth and without dark fringes.
Image Downsample(Image big, int factor)
{
    // Rows and columns left over after the division are dropped, so the callers draw at an exact
    // multiple of factor. The big image is freed at the end and must not be used after the call.
    const int width = big.width / factor;
    const int height = big.height / factor;
    Image small = GenImageColor(width, height, CLEAR);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            // Colours are summed times their alpha and later divided by the alpha sum. For a 4 x 4
            // block with eight opaque pixels of red 200 and eight clear ones, r is 408,000 and a
            // is 2,040: red stays 200 and alpha becomes 128. A plain average would darken red to
            // 100.
            long r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; j++) {
                for (int i = 0; i < factor; i++) {
                    const Color c = GetImageColor(big, x * factor + i, y * factor + j);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            // A wholly transparent block has no colour to average and would divide by zero; the
            // new image is already clear there.
            if (a == 0) continue;
            const int n = factor * factor;
            ImageDrawPixel(&small, x, y,
                           {static_cast<unsigned char>((r + a / 2) / a), static_cast<unsigned char>((g + a / 2) / a),
                            static_cast<unsigned char>((b + a / 2) / a), static_cast<unsigned char>((a + n / 2) / n)});
        }
    }
    UnloadImage(big);
    return small;
}

// Even-odd rule: follows a ray from the point towards larger x and flips the answer at each edge
// it crosses. Points may run either way round, and the last one joins the first.
bool InsidePolygon(const Vector2 *points, int count, float x, float y)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Vector2 a = points[i];
        const Vector2 b = points[j];
        // An edge counts when its ends lie on different sides of the ray, with y itself on one
        // fixed side. A corner exactly on the ray is thus not counted twice, and horizontal edges
        // drop out before the division by b.y - a.y could be by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Fills every pixel whose centre passes the test.
template <typename Test> void FillWhere(Image *image, Color color, Test inside)
{
    // Overwrites pixels without blending, so later fills cover earlier ones and edges are hard
    // until Downsample averages them. The test sees canvas coordinates, not those of the finished
    // picture.
    for (int y = 0; y < image->height; y++) {
        for (int x = 0; x < image->width; x++) {
            if (inside(x + 0.5f, y + 0.5f)) ImageDrawPixel(image, x, y, color);
        }
    }
}

void FillDisc(Image *image, float cx, float cy, float radius, Color color)
{
    FillWhere(image, color,
              [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; });
}

// A round button with a dark rim, as the help and close icons share it.
// Clears the four corner pixels, which rounds a small sprite's box.
void RoundCorners(Image *image)
{
    // Callers do this before they enlarge the sprite, so each cleared corner becomes a 2 x 2 notch
    // in the finished picture.
    for (const int x : {0, image->width - 1}) {
        for (const int y : {0, image->height - 1}) ImageDrawPixel(image, x, y, CLEAR);
    }
}

// Discs painted from the largest to the smallest. At size 200 the radii are 99, 84 and 76, with
// the face moved 4 left and 6 up; it still fits inside the shade disc and leaves a thicker shadow
// at the lower right.
Image RoundButton(int size, Color face, Color shade)
{
    Image image = GenImageColor(size, size, CLEAR);
    const float c = size / 2.0f;
    FillDisc(&image, c, c, c - 1, OUTLINE);
    FillDisc(&image, c, c, c - size * 0.08f, shade);
    FillDisc(&image, c - size * 0.02f, c - size * 0.03f, c - size * 0.12f, face);
    return image;
}

Image MakeHelpIcon()
{
    constexpr int SUPER = 4;
    constexpr std::string_view QUESTION[] = {
        ".###.", "##.##", "...##", "..##.", "..#..", ".....", "..#..",
    };
    Image image = RoundButton(50 * SUPER, SKY_BLUE, {30, 76, 150, 255});
    // A cell is 16 canvas pixels, 4 in the finished icon.
    constexpr int CELL = 4 * SUPER;
    // With a 200-pixel canvas left is 60 and the top below is 44. Both are multiples of SUPER, so
    // the cells' edges fall between finished pixels and stay sharp.
    const int left = (image.width - 5 * CELL) / 2;
    const int top = (image.height - 7 * CELL) / 2;
    for (int row = 0; row < 7; row++) {
        for (int col = 0; col < 5; col++) {
            if (QUESTION[row][col] == '#')
                ImageDrawRectangle(&image, left + col * CELL, top + row * CELL, CELL, CELL, PAPER);
        }
    }
    // Downsample frees the large canvas and returns the 50 x 50 icon that the caller owns.
    return Downsample(image, SUPER);
}

Image MakeCloseIcon()
{
    constexpr int SUPER = 4;
    Image image = RoundButton(50 * SUPER, SIGNAL_RED, SIGNAL_RED_DARK);
    const float c = image.width / 2.0f;
    // On the 200-pixel canvas each bar reaches 44 pixels from the centre and is 13 to each side of
    // its middle line; the finished icon has a quarter of that.
    const float arm = image.width * 0.22f;
    const float half = image.width * 0.065f;
    // Two bars at right angles, each tested in its own rotated frame.
    FillWhere(&image, PAPER, [=](float x, float y) {
        // Turns the point by 45 degrees. The factor is 1 / sqrt(2), which keeps lengths unchanged,
        // so arm and half can be compared with u and v directly.
        const float u = ((x - c) + (y - c)) * 0.70710678f;
        const float v = ((x - c) - (y - c)) * 0.70710678f;
        return (std::fabs(u) <= arm && std::fabs(v) <= half) || (std::fabs(v) <= arm && std::fabs(u) <= half);
    });
    return Downsample(image, SUPER);
}

Image MakeSoundIcon()
{
    constexpr int SUPER = 4;
    constexpr int SIZE = 64 * SUPER;
    Image image = GenImageColor(SIZE, SIZE, CLEAR);
    // The shapes below are written in pixels of the finished 64 x 64 icon and multiplied by s to
    // reach the canvas.
    const float s = SUPER;
    const Vector2 speaker[] = {
        {8 * s, 23 * s}, {19 * s, 23 * s}, {33 * s, 10 * s}, {33 * s, 54 * s}, {19 * s, 41 * s}, {8 * s, 41 * s},
    };
    const Vector2 speakerInner[] = {
        {11 * s, 26 * s}, {20 * s, 26 * s}, {30 * s, 17 * s}, {30 * s, 47 * s}, {20 * s, 38 * s}, {11 * s, 38 * s},
    };
    // The smaller shape is painted over the larger, and what stays visible of the larger is the
    // outline. Swapping the two fills would hide the light face.
    FillWhere(&image, OUTLINE, [&](float x, float y) { return InsidePolygon(speaker, 6, x, y); });
    FillWhere(&image, PAPER, [&](float x, float y) { return InsidePolygon(speakerInner, 6, x, y); });
    // Two sound waves: rings cut to a wedge in front of the speaker.
    const float cx = 30 * s;
    const float cy = 32 * s;
    // The two rings, outline included, span 10.5 to 17.5 and 20.5 to 27.5 finished pixels, so 3
    // pixels stay free between them, and the outer one ends at x = 57.5, inside the icon.
    for (const float radius : {14.0f * s, 24.0f * s}) {
        auto onWave = [=](float x, float y, float halfWidth) {
            const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            // The slope of 1.3 opens the wedge about 52 degrees up and down from the middle line.
            // It cuts outline and filling alike, so the waves' ends have no dark edge.
            return x > cx && std::fabs(y - cy) < (x - cx) * 1.3f && std::fabs(d - radius) <= halfWidth;
        };
        FillWhere(&image, OUTLINE, [=](float x, float y) { return onWave(x, y, 3.5f * s); });
        FillWhere(&image, PAPER, [=](float x, float y) { return onWave(x, y, 1.8f * s); });
    }
    return Downsample(image, SUPER);
}

Image MakeStar()
{
    constexpr int SUPER = 4;
    constexpr int SIZE = 70 * SUPER;
    Image image = GenImageColor(SIZE, SIZE, CLEAR);
    auto starPoints = [](float outer, float inner, Vector2 *points) {
        // Ten corners 36 degrees apart, alternating between the outer and the inner radius. The
        // first is at -90 degrees, which points up because y grows downwards.
        for (int i = 0; i < 10; i++) {
            const float angle = -PI_F / 2 + i * PI_F / 5;
            const float radius = (i % 2 == 0) ? outer : inner;
            // The centre sits a little below the middle because a five-pointed star reaches
            // further up than down: at outer radius 0.48 it spans about 0.05 to 0.92 of the
            // height.
            points[i] = {SIZE / 2.0f + radius * std::cos(angle), SIZE * 0.53f + radius * std::sin(angle)};
        }
    };
    Vector2 outer[10];
    Vector2 inner[10];
    Vector2 shine[10];
    starPoints(SIZE * 0.48f, SIZE * 0.21f, outer);
    starPoints(SIZE * 0.40f, SIZE * 0.165f, inner);
    starPoints(SIZE * 0.24f, SIZE * 0.09f, shine);
    FillWhere(&image, OUTLINE, [&](float x, float y) { return InsidePolygon(outer, 10, x, y); });
    FillWhere(&image, AMBER_DARK, [&](float x, float y) { return InsidePolygon(inner, 10, x, y); });
    // Adding to the tested point moves the shape the other way, here 6 left and 8 up on the
    // canvas. The darker copy beneath stays visible at the lower right as a shadow.
    FillWhere(&image, AMBER, [&](float x, float y) { return InsidePolygon(inner, 10, x + 6, y + 8); });
    FillWhere(&image, AMBER_LIGHT, [&](float x, float y) { return InsidePolygon(shine, 10, x + 14, y + 16); });
    return Downsample(image, SUPER);
}

Image MakeHeart()
{
    constexpr int SUPER = 4;
    constexpr int SIZE = 70 * SUPER;
    Image image = GenImageColor(SIZE, SIZE, CLEAR);
    // The classic implicit heart curve, (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0.
    auto inHeart = [](float x, float y, float scale, float dx, float dy) {
        // Brings a pixel into the curve's own units. The curve has y pointing up and pictures have
        // it pointing down, hence the minus sign on v; without it the heart stands on its head.
        const float u = (x - SIZE / 2.0f - dx) / scale;
        const float v = -(y - SIZE * 0.47f - dy) / scale;
        const float k = u * u + v * v - 1.0f;
        return k * k * k - u * u * v * v * v <= 0.0f;
    };
    const float scale = SIZE * 0.36f;
    FillWhere(&image, OUTLINE, [&](float x, float y) { return inHeart(x, y, scale, 0, 0); });
    FillWhere(&image, SIGNAL_RED_DARK, [&](float x, float y) { return inHeart(x, y, scale * 0.87f, 0, 0); });
    // Unlike in MakeStar the offsets move the shape itself, so negative values shift it left and
    // up and leave the dark red showing at the lower right.
    FillWhere(&image, SIGNAL_RED, [&](float x, float y) { return inHeart(x, y, scale * 0.80f, -5, -7); });
    FillDisc(&image, SIZE * 0.34f, SIZE * 0.36f, SIZE * 0.06f, {255, 200, 200, 255});
    return Downsample(image, SUPER);
}

Image MakeLine()
{
    constexpr int SUPER = 4;
    constexpr int WIDTH = 275 * SUPER;
    constexpr int HEIGHT = 24 * SUPER;
    Image image = GenImageColor(WIDTH, HEIGHT, CLEAR);
    const float cy = HEIGHT / 2.0f;
    const float cx = WIDTH / 2.0f;
    // A stroke that swells towards the middle, with a diamond at its centre.
    auto stroke = [=](float x, float y, float grow) {
        // Runs from 0 to 1 along the line, so the sine is 0 at the ends and 1 in the middle. Half
        // the thickness grows from about 1.5 to 4.5 finished pixels, before grow is added.
        const float t = x / WIDTH;
        const float half = 1.5f * SUPER + 3.0f * SUPER * std::sin(PI_F * t) + grow;
        return x > 6 * SUPER && x < WIDTH - 6 * SUPER && std::fabs(y - cy) <= half;
    };
    auto diamond = [=](float x, float y, float radius) {
        // Dividing by 1.6 makes the diamond that much wider than high. At radius 11.5 it reaches
        // 18.4 finished pixels sideways and 11.5 up and down, just inside the 24-pixel height.
        return std::fabs(x - cx) / 1.6f + std::fabs(y - cy) <= radius;
    };
    auto dot = [=](float x, float y, float radius) {
        // Squared distances to the round ends, 6 finished pixels in from each side; the nearer one
        // decides. The outline's radius of 5.5 keeps them inside the picture.
        const float dl = (x - 6 * SUPER) * (x - 6 * SUPER) + (y - cy) * (y - cy);
        const float dr = (x - (WIDTH - 6 * SUPER)) * (x - (WIDTH - 6 * SUPER)) + (y - cy) * (y - cy);
        return std::min(dl, dr) <= radius * radius;
    };
    // Stroke, diamond and dots are joined with "or" in a single fill, first grown in the outline
    // colour and then smaller in amber. Outlining them one by one would draw dark lines where they
    // meet.
    FillWhere(&image, OUTLINE, [&](float x, float y) {
        return stroke(x, y, 1.5f * SUPER) || diamond(x, y, 11.5f * SUPER) || dot(x, y, 5.5f * SUPER);
    });
    FillWhere(&image, AMBER, [&](float x, float y) {
        return stroke(x, y, 0) || diamond(x, y, 9.5f * SUPER) || dot(x, y, 4.0f * SUPER);
    });
    FillWhere(&image, AMBER_LIGHT, [&](float x, float y) { return diamond(x + 2 * SUPER, y + 2 * SUPER, 4 * SUPER); });
    return Downsample(image, SUPER);
}

Image MakeRing()
{
    constexpr int SIZE = 16;
    Image image = GenImageColor(SIZE, SIZE, CLEAR);
    for (int y = 0; y < SIZE; y++) {
        for (int x = 0; x < SIZE; x++) {
            const float dx = x + 0.5f - SIZE / 2.0f;
            const float dy = y + 0.5f - SIZE / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The tests run from the outside inwards and each overrides the one before, so their
            // order matters: outer rim to 7.6, gold to 6.6, inner rim to 4.2, hole from 3.2.
            Color color = CLEAR;
            if (d <= 7.6f) color = OUTLINE;
            // dx + dy is smallest at the upper left and largest at the lower right, which lights
            // the ring from the upper left.
            if (d <= 6.6f) color = (dx + dy < -3.0f) ? AMBER_LIGHT : ((dx + dy > 4.0f) ? AMBER_DARK : AMBER);
            if (d <= 4.2f) color = OUTLINE;
            if (d <= 3.2f) color = CLEAR;
            ImageDrawPixel(&image, x, y, color);
        }
    }
    ImageResizeNN(&image, SIZE * 2, SIZE * 2);
    return image;
}

Image MakeSquare()
{
    constexpr int SIZE = 16;
    Image image = GenImageColor(SIZE, SIZE, OUTLINE);
    // Each rectangle covers all but the last row and column of the one before or sits further in.
    // What remains is a bevel two pixels wide: light in rows and columns 1 and 2, dark in 13 and
    // 14.
    ImageDrawRectangle(&image, 1, 1, 14, 14, GEM_DARK);
    ImageDrawRectangle(&image, 1, 1, 13, 13, GEM_LIGHT);
    ImageDrawRectangle(&image, 3, 3, 11, 11, GEM_DARK);
    ImageDrawRectangle(&image, 3, 3, 10, 10, GEM);
    // A small diamond sparkle in the face.
    for (int i = -2; i <= 2; i++) {
        ImageDrawPixel(&image, 8 + i, 8, GEM_LIGHT);
        ImageDrawPixel(&image, 8, 8 + i, GEM_LIGHT);
    }
    ImageDrawPixel(&image, 8, 8, PAPER);
    RoundCorners(&image);
    ImageResizeNN(&image, SIZE * 2, SIZE * 2);
    return image;
}

Image MakePlatform()
{
    constexpr int WIDTH = 50;
    constexpr int HEIGHT = 11;
    Image image = GenImageColor(WIDTH, HEIGHT, OUTLINE);
    ImageDrawRectangle(&image, 1, 1, WIDTH - 2, HEIGHT - 2, WOOD);
    // Two shaded rows, 8 and 9, under the wood, above the outline's row 10. The seams below run
    // from row 4 to row 9, through this shadow.
    ImageDrawRectangle(&image, 1, HEIGHT - 3, WIDTH - 2, 2, WOOD_DARK);
    // Planks with seams and nails, and a grass top that hangs over the edge.
    for (int x = 12; x < WIDTH - 1; x += 12) {
        ImageDrawRectangle(&image, x, 4, 1, HEIGHT - 5, WOOD_DARK);
        ImageDrawPixel(&image, x - 2, 5, OUTLINE);
        ImageDrawPixel(&image, x + 2, 5, OUTLINE);
    }
    ImageDrawRectangle(&image, 1, 1, WIDTH - 2, 2, LEAF);
    for (int x = 1; x < WIDTH - 1; x++) {
        // Blades hang below the two grass rows every 5 pixels and specks sit on top every 7, so
        // the two together repeat only after 35 columns and look irregular.
        if (x % 5 == 2) ImageDrawPixel(&image, x, 3, LEAF_DARK);
        if (x % 7 == 4) ImageDrawPixel(&image, x, 1, LEAF_DARK);
    }
    RoundCorners(&image);
    ImageResizeNN(&image, WIDTH * 2, HEIGHT * 2);
    return image;
}

Image MakeFlag()
{
    constexpr int WIDTH = 32;
    constexpr int HEIGHT = 64;
    Image image = GenImageColor(WIDTH, HEIGHT, CLEAR);
    // Pole with a gold knob and a stone foot.
    ImageDrawRectangle(&image, 2, 4, 4, HEIGHT - 8, OUTLINE);
    ImageDrawRectangle(&image, 3, 5, 2, HEIGHT - 10, STEEL);
    ImageDrawRectangle(&image, 4, 5, 1, HEIGHT - 10, STEEL_DARK);
    ImageDrawRectangle(&image, 1, 0, 6, 5, OUTLINE);
    ImageDrawRectangle(&image, 2, 1, 4, 3, AMBER);
    ImageDrawPixel(&image, 2, 1, AMBER_LIGHT);
    ImageDrawRectangle(&image, 0, HEIGHT - 6, 10, 6, OUTLINE);
    ImageDrawRectangle(&image, 1, HEIGHT - 5, 8, 4, STEEL_DARK);
    ImageDrawRectangle(&image, 1, HEIGHT - 5, 8, 1, STEEL);
    // Chequered cloth that waves: every column is shifted by a sine.
    constexpr int CLOTH_LEFT = 6;
    constexpr int CLOTH_TOP = 6;
    constexpr int CLOTH_WIDTH = 24;
    constexpr int CLOTH_HEIGHT = 18;
    for (int col = 0; col < CLOTH_WIDTH; col++) {
        // Rounds to -1, 0 or 1 for the 24 columns: column 0 stays, columns 4 and 5 move one down,
        // columns 13 and 14 one up.
        const int shift = static_cast<int>(std::lround(1.5f * std::sin(col * 0.35f)));
        const int x = CLOTH_LEFT + col;
        // One row taller than the cloth at each end, so the outline follows the wave when the
        // checks are painted over its middle.
        ImageDrawRectangle(&image, x, CLOTH_TOP + shift - 1, 1, CLOTH_HEIGHT + 2, OUTLINE);
        // The last column keeps its outline from top to bottom and becomes the cloth's right edge.
        if (col == CLOTH_WIDTH - 1) continue;
        for (int row = 0; row < CLOTH_HEIGHT; row++) {
            const bool dark = ((col / 4) + (row / 4)) % 2 == 1;
            Color color = dark ? OUTLINE : PAPER;
            // Darkens the light checks in two of every eight columns, which reads as folds; the
            // dark checks are left alone.
            if (!dark && col % 8 >= 6) color = Mix(PAPER, STEEL, 0.4f);
            ImageDrawPixel(&image, x, CLOTH_TOP + shift + row, color);
        }
    }
    ImageResizeNN(&image, WIDTH * 2, HEIGHT * 2);
    return image;
}

// Height of a ridge line: a sum of slow sines, so hills roll without repeating
// inside the picture.
float Ridge(float x, float base, float a1, float f1, float p1, float a2, float f2, float p2)
{
    // y grows downwards, so a larger base lies lower in the picture and a positive sine dips the
    // hill. The line stays within a1 + a2 of the base: 540 with 28 and 14 gives 498 to 582.
    return base + a1 * std::sin(x * f1 + p1) + a2 * std::sin(x * f2 + p2);
}

// Both backgrounds are drawn at their own size from the top-left corner, so they
// cover the largest screen we meet, 4K. The horizon stays where the 1280 x 720
// window has it; the scene goes on to the right and the ground fills what lies below.
constexpr int BACKGROUND_WIDTH = 3840;
constexpr int BACKGROUND_HEIGHT = 2160;

// The menu, game and credits background: a dusky sky whose mid tone keeps
// black and white text readable, far and near hills, and a light meadow
// behind the ground line and the bottom menu texts.
Image MakeMainBackground()
{
    constexpr int WIDTH = BACKGROUND_WIDTH;
    constexpr int HEIGHT = BACKGROUND_HEIGHT;
    constexpr Color SKY_TOP = {82, 106, 156, 255};
    constexpr Color SKY_LOW = {124, 130, 168, 255};
    constexpr Color FAR_HILL = {94, 108, 150, 255};
    constexpr Color MID_HILL = {78, 124, 118, 255};
    constexpr Color MID_HILL_LOW = {70, 112, 104, 255};
    constexpr Color PINE = {52, 92, 88, 255};
    constexpr Color MEADOW_TOP = {136, 184, 98, 255};
    constexpr Color MEADOW_LOW = {112, 160, 80, 255};
    constexpr Color GRASS_TUFT = {92, 140, 66, 255};
    constexpr Color MOON = {238, 232, 206, 255};
    constexpr float MOON_X = 1190.0f;
    constexpr float MOON_Y = 250.0f;
    constexpr float MOON_R = 38.0f;

    Image image = GenImageColor(WIDTH, HEIGHT, SKY_TOP);
    // Goes column by column, because the ridges and the pine depend on x alone and need computing
    // just once for 2160 pixels.
    for (int x = 0; x < WIDTH; x++) {
        const float fx = static_cast<float>(x);
        // The far ridge lies between 406 and 518, the middle one between 498 and 582 and the
        // meadow between 587 and 621. The first two may cross, which the order of the tests below
        // settles in favour of the nearer; the meadow stays below both.
        const float farTop = Ridge(fx, 462.0f, 38.0f, 0.0042f, 1.0f, 18.0f, 0.0113f, 0.4f);
        const float midTop = Ridge(fx, 540.0f, 28.0f, 0.0061f, 2.0f, 14.0f, 0.0171f, 0.5f);
        const float meadowTop = Ridge(fx, 604.0f, 12.0f, 0.0050f, 0.3f, 5.0f, 0.0230f, 1.7f);
        // One pine in every 55 px slot, at a repeatable place within it.
        const int pineSlot = x / 55;
        const float pineX = pineSlot * 55.0f + 10.0f + Hash(pineSlot, 0, 7) * 35.0f;
        const float pineHeight = 26.0f + Hash(pineSlot, 1, 7) * 34.0f;
        // The middle ridge's height at the tree, not at this column, so the foot is level across
        // the whole tree. The numbers repeat those of midTop and must change with them. The 6
        // pixels sink the tree into the hill.
        const float pineBase = Ridge(pineX, 540.0f, 28.0f, 0.0061f, 2.0f, 14.0f, 0.0171f, 0.5f) + 6.0f;
        const float pineHalf = pineHeight * 0.28f;
        for (int y = 0; y < HEIGHT; y++) {
            const float fy = static_cast<float>(y);
            Color color;
            // Nearest layer first: a pixel belongs to the first ridge it lies on or below, and
            // what is above all three is sky.
            if (fy >= meadowTop) {
                // The fade is over 420 pixels below the edge; from there Mix's clamp keeps the
                // colour constant down to the bottom of the picture.
                color = Mix(MEADOW_TOP, MEADOW_LOW, (fy - meadowTop) / 420.0f);
                // Short tufts of grass, sparse, so text over the meadow stays clear.
                if (fy > meadowTop + 6 && Hash(x / 3, y / 6, 3) > 0.985f && (y % 6) < 4) color = GRASS_TUFT;
                // Within this branch fy is not above the edge, so exactly one row per column
                // qualifies and the meadow gets a thin darker rim.
                if (std::fabs(fy - meadowTop) < 1.0f) color = Mix(color, GRASS_TUFT, 0.6f);
            } else if (fy >= midTop) {
                color = Mix(MID_HILL, MID_HILL_LOW, (fy - midTop) / 80.0f);
            } else if (fy >= farTop) {
                color = FAR_HILL;
            } else {
                color = Mix(SKY_TOP, SKY_LOW, fy / 560.0f);
                const float mdx = fx - MOON_X;
                const float mdy = fy - MOON_Y;
                const float md = std::sqrt(mdx * mdx + mdy * mdy);
                if (md < MOON_R + 1.0f) {
                    // The weight falls from 1 at a distance of 37.5 to 0 at 38.5 and is 0.5 at 38,
                    // which smooths the moon's edge without a larger canvas.
                    color = Mix(color, MOON, MOON_R + 0.5f - md);
                } else if (md < 120.0f) {
                    // 1 at the moon's rim and 0 at 120 pixels. Squared it fades faster: halfway,
                    // at 79, glow is 0.5 and the halo's share is 0.28 x 0.25 = 0.07.
                    const float glow = 1.0f - (md - MOON_R) / (120.0f - MOON_R);
                    color = Mix(color, {196, 196, 214, 255}, 0.28f * glow * glow);
                } else if (fy < 380.0f && Hash(x, y, 11) > 0.9993f) {
                    // About 7 sky pixels in 10,000 become stars. Being the last branch, it leaves
                    // the moon and its halo free of them.
                    color = Mix(color, MOON, 0.55f);
                }
            }
            // Pine silhouettes, in front of the middle ridge and the sky above it.
            const float above = pineBase - fy;
            // A triangle, full width at the foot and narrowing to the tip: a tree 40 high has half
            // its width at 11.2, and at 20 up 5.6, plus 0.5. The test against meadowTop keeps it
            // behind the meadow.
            if (fy < meadowTop && above >= 0.0f && above <= pineHeight &&
                std::fabs(fx + 0.5f - pineX) <= pineHalf * (1.0f - above / pineHeight) + 0.5f) {
                color = PINE;
            }
            ImageDrawPixel(&image, x, y, color);
        }
    }
    return image;
}

// The levels screen background: a light, sunny morning under the tiles and
// the black heading, with soft clouds and hills at the bottom.
Image MakeLevelsBackground()
{
    constexpr int WIDTH = BACKGROUND_WIDTH;
    constexpr int HEIGHT = BACKGROUND_HEIGHT;
    constexpr Color SKY_TOP = {170, 214, 238, 255};
    constexpr Color SKY_LOW = {246, 238, 212, 255};
    constexpr Color CLOUD = {252, 252, 248, 255};
    constexpr Color SUN = {255, 226, 120, 255};
    constexpr Color HILL_FAR = {168, 210, 150, 255};
    constexpr Color HILL_NEAR = {122, 186, 104, 255};
    struct Cloud {
        float x, y, size;
    };
    // Centre x and y and a size that scales the puffs below, all in picture pixels.
    constexpr Cloud CLOUDS[] = {
        {160, 120, 60},  {1240, 90, 50},  {1500, 240, 70}, {1760, 120, 44}, {70, 420, 40},   {1210, 520, 48},
        {2140, 170, 58}, {2480, 420, 46}, {2760, 110, 64}, {3150, 300, 52}, {3520, 150, 60}, {3700, 480, 42},
    };
    Image image = GenImageColor(WIDTH, HEIGHT, SKY_TOP);
    for (int y = 0; y < HEIGHT; y++) {
        const float fy = static_cast<float>(y);
        for (int x = 0; x < WIDTH; x++) {
            const float fx = static_cast<float>(x);
            Color color = Mix(SKY_TOP, SKY_LOW, fy / 700.0f);
            const float sd = std::sqrt((fx - 1150) * (fx - 1150) + (fy - 200) * (fy - 200));
            // The haze is painted before the disc, which then covers its middle. It is strongest
            // at the centre, at one half, and gone at 300 pixels.
            if (sd < 300.0f) color = Mix(color, {255, 246, 200, 255}, 0.5f * (1.0f - sd / 300.0f));
            // Full strength up to a distance of 61.5 and then falling to about one half at 62, for
            // a softer edge.
            if (sd < 62.0f) color = Mix(color, SUN, 62.5f - sd);
            // A cloud is a row of three overlapping puffs over a flat base.
            for (const Cloud &cloud : CLOUDS) {
                // Each puff is an offset in x and y and a radius, in units of the cloud's size.
                // For the cloud at (160, 120) of size 60 the first is centred on (100, 135) with
                // radius 48, and the base is cut at y = 153.
                const float puffs[3][3] = {{-1.0f, 0.25f, 0.8f}, {0.0f, -0.1f, 1.1f}, {1.1f, 0.3f, 0.75f}};
                // Collects the answer first and blends once afterwards; blending per puff would
                // show the overlaps as brighter patches.
                bool inCloud = false;
                for (const auto &puff : puffs) {
                    const float px = cloud.x + puff[0] * cloud.size;
                    const float py = cloud.y + puff[1] * cloud.size;
                    const float r = puff[2] * cloud.size;
                    if ((fx - px) * (fx - px) + (fy - py) * (fy - py) <= r * r && fy <= cloud.y + cloud.size * 0.55f)
                        inCloud = true;
                }
                if (inCloud) color = Mix(color, CLOUD, 0.85f);
            }
            const float far = Ridge(fx, 610.0f, 30.0f, 0.0048f, 0.8f, 12.0f, 0.0150f, 2.1f);
            const float near = Ridge(fx, 660.0f, 22.0f, 0.0070f, 2.6f, 8.0f, 0.0190f, 0.2f);
            // The hills replace the colour instead of blending with it, so they hide clouds and
            // sky. The near hill is tested last and wins where the ridges cross.
            if (fy >= far) color = Mix(HILL_FAR, HILL_NEAR, (fy - far) / 500.0f);
            if (fy >= near) color = Mix(HILL_NEAR, {96, 160, 84, 255}, (fy - near) / 400.0f);
            ImageDrawPixel(&image, x, y, color);
        }
    }
    return image;
}

// The desktop icon: the player on a green hill under a bright sky, with the
// finish flag beside him, on a rounded tile. The tile is drawn large and
// averaged down; the player's pixels are whole multiples of the large pixel,
// so he stays crisp at every size.
Image MakeIcon(int size)
{
    constexpr int SUPER = 4;
    constexpr Color SKY_HIGH = {96, 170, 232, 255};
    constexpr Color SKY_LOW = {196, 232, 248, 255};
    constexpr float CORNER = 0.2f;
    constexpr float RIM = 0.035f;
    const int big = size * SUPER;
    const float unit = static_cast<float>(big);
    // The hill's height as a fraction of the tile. The player's feet use the same function, so he
    // follows the hill when its shape changes.
    auto hillTop = [](float u) { return 0.80f + 0.04f * std::sin(u * 5.0f + 0.6f); };
    // Distance outside a rounded square inset by 0.03 of the tile; negative inside.
    auto outside = [](float u, float v) {
        // How far the point lies beyond the square that joins the centres of the corner circles; 0
        // inside it. At u = 0.99, v = 0.5 this is 0.49 - 0.27 = 0.22, and taking off CORNER leaves
        // 0.02, just outside the tile.
        const float dx = std::max(std::fabs(u - 0.5f) - (0.47f - CORNER), 0.0f);
        const float dy = std::max(std::fabs(v - 0.5f) - (0.47f - CORNER), 0.0f);
        return std::sqrt(dx * dx + dy * dy) - CORNER;
    };
    Image image = GenImageColor(big, big, CLEAR);
    for (int y = 0; y < big; y++) {
        for (int x = 0; x < big; x++) {
            const float u = (x + 0.5f) / unit;
            const float v = (y + 0.5f) / unit;
            const float edge = outside(u, v);
            // Leaves the pixel clear, which gives the tile its rounded corners once averaged.
            if (edge > 0.0f) continue;
            Color color = Mix(SKY_HIGH, SKY_LOW, v / 0.8f);
            const float sun = std::sqrt((u - 0.76f) * (u - 0.76f) + (v - 0.22f) * (v - 0.22f));
            if (sun < 0.09f) color = AMBER;
            // The pole has no lower end of its own: the hill is painted after it and hides its
            // foot.
            const bool pole = u >= 0.72f && u < 0.75f && v >= 0.36f;
            const bool cloth = u >= 0.75f && u < 0.93f && v >= 0.36f && v < 0.52f;
            if (pole) color = OUTLINE;
            if (cloth) {
                // The cloth is 0.18 wide and 0.16 high, which makes four columns and two rows of
                // checks.
                const int col = static_cast<int>((u - 0.75f) / 0.045f);
                const int row = static_cast<int>((v - 0.36f) / 0.08f);
                color = (col + row) % 2 == 0 ? PAPER : OUTLINE;
            }
            const float hill = hillTop(u);
            if (v >= hill) color = v < hill + 0.03f ? LEAF_DARK : LEAF;
            // Comes last so that the rim runs unbroken over sky, flag and hill.
            if (edge > -RIM) color = OUTLINE;
            ImageDrawPixel(&image, x, y, color);
        }
    }
    // Finished pixels per grid pixel, a whole number so that the player stays sharp: sizes 48, 64,
    // 128 and 256 give 1, 1, 2 and 4. The maximum keeps very small sizes from rounding to 0.
    const int scale = std::max(1, static_cast<int>(std::lround(size * 0.55f / 32.0f)));
    Image player = ImageFromGrid(PLAYER_GRID, 32, scale * SUPER);
    // The grid's boots end on its second-last row; they stand on the hill.
    const int left = (static_cast<int>(big * 0.40f) - player.width / 2) / SUPER * SUPER;
    // Sinks the boots one finished pixel into the hill, so that no sky shows under them.
    const int feet = static_cast<int>(hillTop(0.40f) * unit) + SUPER;
    // 31 rows reach from the top of the grid to the bottom of the boots. Dividing and multiplying
    // by SUPER lines the sprite up with the averaging blocks: at size 48 feet is 161, 161 - 124 =
    // 37, and top becomes 36. Off this grid its edges would blur.
    const int top = (feet - 31 * scale * SUPER) / SUPER * SUPER;
    const Rectangle whole = {0.0f, 0.0f, static_cast<float>(player.width), static_cast<float>(player.height)};
    // Source and target are the same size, so nothing is rescaled, and the clear parts of the grid
    // let the scene show through.
    ImageDraw(&image, player, whole, {static_cast<float>(left), static_cast<float>(top), whole.width, whole.height},
              WHITE);
    UnloadImage(player);
    return Downsample(image, SUPER);
}

// The same row counts are passed to ImageFromGrid in MakeIcon and MakePictures and have to change
// together with the grid.
static_assert(GridRowsFit(PLAYER_GRID, 32, 16));
static_assert(GridRowsFit(ENEMY_GRID, 16, 16));

} // namespace

bool MakePictures(const std::string &outDir)
{
    // Every step is joined with &=, which, unlike &&, still runs its right side after a failure.
    // One file that cannot be written does not stop the others, and the result tells whether all
    // succeeded.
    bool ok = true;
    ok &= Save(ImageFromGrid(PLAYER_GRID, 32, 2), outDir, "mangija.png");
    ok &= Save(ImageFromGrid(ENEMY_GRID, 16, 2), outDir, "vaenlane.png");
    ok &= Save(MakeRing(), outDir, "ring.png");
    ok &= Save(MakeSquare(), outDir, "ruut.png");
    ok &= Save(MakePlatform(), outDir, "platvorm.png");
    ok &= Save(MakeFlag(), outDir, "finislipp.png");
    ok &= Save(MakeHelpIcon(), outDir, "help1.png");
    ok &= Save(MakeCloseIcon(), outDir, "cross1.png");
    ok &= Save(MakeSoundIcon(), outDir, "helijavaikne.png");
    ok &= Save(MakeStar(), outDir, "taht.png");
    ok &= Save(MakeLine(), outDir, "joon.png");
    ok &= Save(MakeHeart(), outDir, "suda.png");
    // The backgrounds are opaque, so they can go through the palette writer; the sprites above
    // need their alpha and use Save.
    ok &= SavePalettePng(MakeMainBackground(), outDir, "taust.png");
    ok &= SavePalettePng(MakeLevelsBackground(), outDir, "tasetaust.png");
    for (const int size : ICON_SIZES) {
        const std::string path = outDir + "/icons/halvora-" + std::to_string(size) + ".png";
        const Image icon = MakeIcon(size);
        // Written directly because Save puts its files into pilt; the icon therefore has to be
        // freed here.
        ok &= ExportImage(icon, path.c_str());
        UnloadImage(icon);
    }
    return ok;
}
