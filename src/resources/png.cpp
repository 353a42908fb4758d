/*******************************************************************************************
 *
 *   Halvora - PNG pictures: the check in front of raylib's decoder, and the part of a
 *   palette picture a monitor can show
 *
 *   raylib decodes a PNG with the stb_image it bundles, version 2.30. For a palette
 *   picture stb holds the inflated rows, every pixel's palette index and the whole
 *   picture expanded to colours at once: 42 MB for a 3840 x 2160 background, of which a
 *   1920 x 1080 monitor shows a quarter. LoadPalettePicturePart inflates the rows one at
 *   a time (inflate.h), keeping only the row above, and expands only the part that is
 *   kept, straight into the image; LoadPaletteTexturePart expands it a few rows at a
 *   time into the texture.
 *   It takes the plain kind of file the game's backgrounds are and nothing else; for
 *   anything it does not take, or that stb would read differently, it gives no image,
 *   and the caller decodes the file the usual way.
 *
 ********************************************************************************************/

#include "resources/resources.h"

#include "resources/file_bytes.h"
#include "resources/inflate.h"
#include "resources/limits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// A PNG: its signature, then the header chunk (its length, "IHDR", 13 bytes that
// start with the width and the height, and a CRC), which must come first
static constexpr char PNG_SIGNATURE[] = "\x89PNG\r\n\x1a\n";
static constexpr int64_t PNG_SIGNATURE_SIZE = 8;
static constexpr int64_t PNG_HEADER_LENGTH_AT = 8;
static constexpr uint32_t PNG_HEADER_LENGTH = 13;
static constexpr int64_t PNG_HEADER_TYPE_AT = 12;
static constexpr int64_t PNG_WIDTH_AT = 16;
static constexpr int64_t PNG_HEIGHT_AT = 20;
// The header's one-byte fields after the sizes
static constexpr int64_t PNG_DEPTH_AT = 24;
static constexpr int64_t PNG_COLOUR_TYPE_AT = 25;
static constexpr int64_t PNG_COMPRESSION_AT = 26;
static constexpr int64_t PNG_FILTER_METHOD_AT = 27;
static constexpr int64_t PNG_INTERLACE_AT = 28;
static constexpr int64_t PNG_HEADER_END = 33;
// Every chunk after it: its length and type, its bytes, a CRC
static constexpr int64_t PNG_CHUNK_HEADER = 8;
static constexpr int64_t PNG_CHUNK_TYPE_AT = 4;
static constexpr int64_t PNG_CHUNK_CRC = 4;
// A chunk whose type has this bit clear (an upper-case first letter) is one a decoder
// must understand; stb refuses a picture with one it does not know
static constexpr uint32_t PNG_ANCILLARY_BIT = 1u << 29;

// The one kind LoadPalettePicturePart takes: a palette of 8-bit indexes, not interlaced
static constexpr uint32_t PALETTE_DEPTH = 8;
static constexpr uint32_t PALETTE_COLOUR_TYPE = 3;
static constexpr uint32_t PALETTE_MAX_ENTRIES = 256;
static constexpr uint32_t PALETTE_ENTRY_SIZE = 3;
// Each row of the inflated data starts with its filter's number
static constexpr int FILTER_NONE = 0;
static constexpr int FILTER_SUB = 1;
static constexpr int FILTER_UP = 2;
static constexpr int FILTER_AVERAGE = 3;
static constexpr int FILTER_PAETH = 4;
// The rows of a texture's part expanded and handed over at a time
static constexpr int TEXTURE_STRIP_ROWS = 32;

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
bool PictureDataLoadable(const unsigned char *data, int dataSize)
{
    FileBytes bytes = {data, dataSize};
    // picture/gif-18759x14406.png and picture/bmp-48x262192.png are no PNGs
    if (!Has(bytes, 0, PNG_HEADER_END) || !BytesAre(bytes, 0, PNG_SIGNATURE, PNG_SIGNATURE_SIZE) ||
        BigU32(bytes, PNG_HEADER_LENGTH_AT) != PNG_HEADER_LENGTH || !BytesAre(bytes, PNG_HEADER_TYPE_AT, "IHDR", 4))
        return false;
    const uint32_t width = BigU32(bytes, PNG_WIDTH_AT);
    const uint32_t height = BigU32(bytes, PNG_HEIGHT_AT);
    if (width == 0 || height == 0 || width > PICTURE_MAX_SIDE || height > PICTURE_MAX_SIDE) return false;

    // stb_image makes room for a chunk's claimed length before it reads the chunk (up
    // to 1 GB for picture/idat-claiming-1-gb.png): every chunk up to the end marker
    // must lie inside the file
    for (int64_t at = PNG_HEADER_END; Has(bytes, at, PNG_CHUNK_HEADER);) {
        if (BytesAre(bytes, at + PNG_CHUNK_TYPE_AT, "IEND", 4)) return true;
        at += PNG_CHUNK_HEADER + BigU32(bytes, at) + PNG_CHUNK_CRC;
        if (at > bytes.size) return false;
    }
    return true;
}

// The Paeth predictor as the PNG standard gives it
static int Paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes a row's filter in place, the row above already undone (all zeros above the first)
static void Unfilter(int filter, unsigned char *row, const unsigned char *above, int width)
{
    switch (filter) {
    case FILTER_SUB:
        for (int x = 1; x < width; x++) row[x] = static_cast<unsigned char>(row[x] + row[x - 1]);
        break;
    case FILTER_UP:
        for (int x = 0; x < width; x++) row[x] = static_cast<unsigned char>(row[x] + above[x]);
        break;
    case FILTER_AVERAGE:
        row[0] = static_cast<unsigned char>(row[0] + above[0] / 2);
        for (int x = 1; x < width; x++) row[x] = static_cast<unsigned char>(row[x] + (row[x - 1] + above[x]) / 2);
        break;
    case FILTER_PAETH:
        row[0] = static_cast<unsigned char>(row[0] + above[0]);
        for (int x = 1; x < width; x++)
            row[x] = static_cast<unsigned char>(row[x] + Paeth(row[x - 1], above[x], above[x - 1]));
        break;
    case FILTER_NONE: break;
    }
}

// A plain palette picture read row by row: the rows come out of the inflater one at a
// time, and only the row above is kept, as far as the part reaches
struct PaletteRows {
    int width;
    int height;
    int stride; // a filter byte and an index per pixel
    unsigned char colours[PALETTE_MAX_ENTRIES][4];
    uint32_t paletteEntries;
    bool transparency;
    std::vector<unsigned char> joined; // the compressed pixels, when in several chunks
    std::unique_ptr<Inflater> inflater;
    std::vector<unsigned char> row;
    std::vector<unsigned char> above; // all zeros above the first row
    int nextRow;
};

// Reads a plain palette picture's header and palette and starts on its pixels; false
// for a picture of any other kind, or one stb would read differently
static bool StartPaletteRows(const unsigned char *data, int dataSize, PaletteRows &picture)
{
    FileBytes bytes = {data, dataSize};
    if (!PictureDataLoadable(data, dataSize)) return false;
    if (Byte(bytes, PNG_DEPTH_AT) != PALETTE_DEPTH || Byte(bytes, PNG_COLOUR_TYPE_AT) != PALETTE_COLOUR_TYPE ||
        Byte(bytes, PNG_COMPRESSION_AT) != 0 || Byte(bytes, PNG_FILTER_METHOD_AT) != 0 ||
        Byte(bytes, PNG_INTERLACE_AT) != 0)
        return false;
    picture.width = static_cast<int>(BigU32(bytes, PNG_WIDTH_AT));
    picture.height = static_cast<int>(BigU32(bytes, PNG_HEIGHT_AT));

    // The chunks in the one order the game's pictures have: the palette, its
    // transparency if any, then the pixels; other chunks stb skips are skipped
    auto &colours = picture.colours;
    std::fill(&colours[0][0], &colours[0][0] + sizeof(colours), 0);
    uint32_t paletteEntries = 0;
    bool transparency = false;
    std::vector<std::pair<int64_t, int64_t>> pixelChunks;
    bool ended = false;
    for (int64_t at = PNG_HEADER_END; Has(bytes, at, PNG_CHUNK_HEADER);) {
        // stb reads nothing after the end marker, not even its CRC
        if (BytesAre(bytes, at + PNG_CHUNK_TYPE_AT, "IEND", 4)) {
            ended = true;
            break;
        }
        const int64_t length = BigU32(bytes, at);
        const int64_t body = at + PNG_CHUNK_HEADER;
        if (!Has(bytes, body, length + PNG_CHUNK_CRC)) return false;
        const uint32_t type = BigU32(bytes, at + PNG_CHUNK_TYPE_AT);
        if (BytesAre(bytes, at + PNG_CHUNK_TYPE_AT, "PLTE", 4)) {
            if (paletteEntries > 0 || !pixelChunks.empty() || length == 0 || length % PALETTE_ENTRY_SIZE != 0 ||
                length > PALETTE_MAX_ENTRIES * PALETTE_ENTRY_SIZE)
                return false;
            paletteEntries = static_cast<uint32_t>(length / PALETTE_ENTRY_SIZE);
            for (uint32_t entry = 0; entry < paletteEntries; entry++) {
                for (uint32_t channel = 0; channel < PALETTE_ENTRY_SIZE; channel++)
                    colours[entry][channel] = bytes.data[body + entry * PALETTE_ENTRY_SIZE + channel];
                colours[entry][3] = 255;
            }
        } else if (BytesAre(bytes, at + PNG_CHUNK_TYPE_AT, "tRNS", 4)) {
            if (paletteEntries == 0 || transparency || !pixelChunks.empty() || length > paletteEntries) return false;
            transparency = true;
            for (int64_t entry = 0; entry < length; entry++) colours[entry][3] = bytes.data[body + entry];
        } else if (BytesAre(bytes, at + PNG_CHUNK_TYPE_AT, "IDAT", 4)) {
            if (paletteEntries == 0) return false;
            pixelChunks.emplace_back(body, length);
        } else if ((type & PNG_ANCILLARY_BIT) == 0) {
            return false;
        }
        at = body + length + PNG_CHUNK_CRC;
    }
    if (!ended || pixelChunks.empty()) return false;
    picture.paletteEntries = paletteEntries;
    picture.transparency = transparency;

    // The compressed pixels in one piece, as stb joins them
    const unsigned char *compressed = bytes.data + pixelChunks[0].first;
    int64_t compressedSize = pixelChunks[0].second;
    if (pixelChunks.size() > 1) {
        for (const auto &[body, length] : pixelChunks)
            picture.joined.insert(picture.joined.end(), bytes.data + body, bytes.data + body + length);
        compressed = picture.joined.data();
        compressedSize = static_cast<int64_t>(picture.joined.size());
    }

    picture.stride = picture.width + 1;
    picture.inflater = std::make_unique<Inflater>();
    if (!InflateStart(*picture.inflater, compressed, compressedSize)) return false;
    picture.row.assign(picture.stride, 0);
    picture.above.assign(picture.stride, 0);
    picture.nextRow = 0;
    return true;
}

// The next row inflated; false for a damaged stream, one that ends too soon, or a filter
// stb does not know (it refuses the whole picture for one, kept part or not)
static bool InflateRow(PaletteRows &picture)
{
    if (!InflateNext(*picture.inflater, picture.row.data(), picture.stride)) return false;
    picture.nextRow++;
    return picture.row[0] <= FILTER_PAETH;
}

// The next row's first count pixels, CHANNELS bytes of colour each. A row's first
// columns depend only on the first columns to their left and above, so the rest of
// the row is left as it is. The channel count is fixed at compile time so each colour
// is one small copy. False for an index past the palette, where stb reads past it:
// such a picture is left to stb.
template <int CHANNELS> static bool ExpandRow(PaletteRows &picture, int count, unsigned char *out)
{
    if (!InflateRow(picture)) return false;
    unsigned char *indexes = picture.row.data() + 1;
    Unfilter(picture.row[0], indexes, picture.above.data() + 1, count);
    for (int x = 0; x < count; x++) {
        if (indexes[x] >= picture.paletteEntries) return false;
        std::memcpy(out, picture.colours[indexes[x]], CHANNELS);
        out += CHANNELS;
    }
    picture.row.swap(picture.above);
    return true;
}

// The rows below the part, for their filters, and then the end of the stream: exactly
// as many bytes as the rows, as stb's decoding of this picture would find; a stream
// that holds more or less is left to stb
static bool FinishRows(PaletteRows &picture)
{
    while (picture.nextRow < picture.height)
        if (!InflateRow(picture)) return false;
    return InflateEnded(*picture.inflater);
}

Image LoadPalettePicturePart(const unsigned char *data, int dataSize, int keptWidth, int keptHeight)
{
    PaletteRows picture;
    if (keptWidth <= 0 || keptHeight <= 0 || !StartPaletteRows(data, dataSize, picture)) return Image{};

    const int partWidth = std::min(keptWidth, picture.width);
    const int partHeight = std::min(keptHeight, picture.height);
    const int channels = picture.transparency ? 4 : 3;
    const size_t rowSize = static_cast<size_t>(partWidth) * channels;
    auto *pixels = static_cast<unsigned char *>(std::malloc(rowSize * partHeight));
    if (pixels == nullptr) return Image{};
    for (int y = 0; y < partHeight; y++) {
        unsigned char *out = pixels + rowSize * y;
        const bool expanded =
            picture.transparency ? ExpandRow<4>(picture, partWidth, out) : ExpandRow<3>(picture, partWidth, out);
        if (!expanded) {
            std::free(pixels);
            return Image{};
        }
    }
    if (!FinishRows(picture)) {
        std::free(pixels);
        return Image{};
    }
    const int format = picture.transparency ? PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 : PIXELFORMAT_UNCOMPRESSED_R8G8B8;
    return Image{pixels, partWidth, partHeight, 1, format};
}

Texture2D LoadPaletteTexturePart(const unsigned char *data, int dataSize, int keptWidth, int keptHeight)
{
    PaletteRows picture;
    if (keptWidth <= 0 || keptHeight <= 0 || !StartPaletteRows(data, dataSize, picture)) return Texture2D{};

    // An empty texture filled a few rows at a time from one small buffer: the part is
    // never whole in memory outside the texture. Four bytes a pixel whether the picture
    // has transparency or not, as the renderer keeps them: it takes them as they are,
    // where three would be widened pixel by pixel.
    const int partWidth = std::min(keptWidth, picture.width);
    const int partHeight = std::min(keptHeight, picture.height);
    const Texture2D texture =
        LoadTextureFromImage(Image{nullptr, partWidth, partHeight, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8});
    if (texture.id == 0) return Texture2D{};
    const size_t rowSize = static_cast<size_t>(partWidth) * 4;
    std::vector<unsigned char> strip(rowSize * TEXTURE_STRIP_ROWS);
    for (int top = 0; top < partHeight; top += TEXTURE_STRIP_ROWS) {
        const int rowCount = std::min(TEXTURE_STRIP_ROWS, partHeight - top);
        for (int y = top; y < top + rowCount; y++) {
            if (!ExpandRow<4>(picture, partWidth, strip.data() + rowSize * (y - top))) {
                UnloadTexture(texture);
                return Texture2D{};
            }
        }
        const Rectangle rows = {0.0f, static_cast<float>(top), static_cast<float>(partWidth),
                                static_cast<float>(rowCount)};
        UpdateTextureRec(texture, rows, strip.data());
    }
    if (!FinishRows(picture)) {
        UnloadTexture(texture);
        return Texture2D{};
    }
    return texture;
}
