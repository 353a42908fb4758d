// Pictures for the tests of the part of a picture the game keeps: the game's own
// backgrounds, small palette pictures made here with one thing changed in each, and
// raylib's own decoding of the whole picture cut to the part, to hold them to.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <raylib.h>

namespace pictures {

using Bytes = std::vector<unsigned char>;

// raylib's decoding of the whole picture, cut to the part
inline Image WholeThenCropped(const Bytes &png, int width, int height)
{
    // The type string picks raylib's PNG decoder. A file it refuses comes back with null data,
    // which skips the crop and is returned as it is. The caller owns the image and unloads it.
    Image image = LoadImageFromMemory(".png", png.data(), static_cast<int>(png.size()));
    // Either side may be the smaller one. Taking the minimum on each axis keeps the rectangle
    // inside the picture, so 3840 x 1 cuts the rows and leaves a narrower picture its full width.
    if (image.data != nullptr && (width < image.width || height < image.height)) {
        ImageCrop(&image, Rectangle{0.0f, 0.0f, static_cast<float>(std::min(width, image.width)),
                                    static_cast<float>(std::min(height, image.height))});
    }
    return image;
}

inline testing::AssertionResult SamePixels(const Image &got, const Image &expected)
{
    // Has to come before the bytes are compared: one size, worked out from the first image, is
    // used to read both buffers.
    if (got.width != expected.width || got.height != expected.height || got.format != expected.format ||
        got.mipmaps != expected.mipmaps) {
        return testing::AssertionFailure()
               << got.width << " x " << got.height << " of format " << got.format << ", raylib's " << expected.width
               << " x " << expected.height << " of format " << expected.format;
    }
    const int size = GetPixelDataSize(got.width, got.height, got.format);
    const auto *a = static_cast<const unsigned char *>(got.data);
    const auto *b = static_cast<const unsigned char *>(expected.data);
    const auto differ = std::mismatch(a, a + size, b);
    if (differ.first != a + size) {
        // A byte offset, turned into a pixel below: in a picture 23 wide at four bytes a pixel,
        // byte 100 is pixel 25, reported as (2, 1). This needs a format of whole bytes a pixel.
        const long at = differ.first - a;
        const int pixelSize = size / (got.width * got.height);
        return testing::AssertionFailure() << "pixel (" << at / pixelSize % got.width << ", "
                                           << at / pixelSize / got.width << ") differs from raylib's";
    }
    return testing::AssertionSuccess();
}

inline Bytes ReadAsset(const std::string &name)
{
    // Stays 0 when the file can't be read, and the result is then empty. The bytes are copied so
    // that raylib's own buffer can be freed here.
    int size = 0;
    unsigned char *data = LoadFileData((HALVORA_ASSETS_DIR "/pilt/" + name).c_str(), &size);
    Bytes bytes(data, data + size);
    UnloadFileData(data);
    return bytes;
}

//----------------------------------------------------------------------------------
// The game's backgrounds, kept for monitors of every size
//----------------------------------------------------------------------------------
struct Monitor {
    int width;
    int height;
};

// The last two are the extremes: a single pixel, and one row far wider than it is high.
inline constexpr Monitor MONITORS[] = {{1920, 1080}, {1366, 768},  {2560, 1440}, {3440, 1440},
                                       {3840, 2160}, {5120, 2880}, {1, 1},       {3840, 1}};

// googletest finds this by the argument's type, so it has to stay in the same namespace as the
// struct.
inline void PrintTo(const Monitor &monitor, std::ostream *out)
{
    *out << monitor.width << " x " << monitor.height;
}

//----------------------------------------------------------------------------------
// Small palette pictures made here, one thing changed in each
//----------------------------------------------------------------------------------
inline Bytes BigEndian(uint32_t value)
{
    // PNG and zlib's closing check store the highest byte first: 23 becomes 00 00 00 17 in hex.
    return {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

// The CRC-32 that PNG puts after each chunk, worked bit by bit without a table. For the bare type
// "IEND" it gives ae426082.
inline uint32_t Crc(const Bytes &bytes)
{
    uint32_t crc = 0xffffffffu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // The subtraction makes a mask: all ones when the lowest bit is set, zero otherwise, so
        // the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; bit++) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void AddChunk(Bytes &png, const char *type, const Bytes &body)
{
    const Bytes length = BigEndian(static_cast<uint32_t>(body.size()));
    png.insert(png.end(), length.begin(), length.end());
    // Exactly four characters of the type, without the string's closing zero. The CRC covers the
    // type and the body but not the length, hence this separate buffer.
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    const Bytes crc = BigEndian(Crc(typed));
    png.insert(png.end(), crc.begin(), crc.end());
}

// A zlib stream of stored blocks
inline Bytes Zlib(const Bytes &data)
{
    Bytes stream = {0x78, 0x01};
    size_t at = 0;
    // Runs at least once, so empty data still gets the one final block that a stream must have.
    do {
        // A stored block's length has 16 bits: 70000 bytes would go out as blocks of 65535 and
        // 4465.
        const size_t length = std::min<size_t>(data.size() - at, 65535);
        // The lowest bit marks the last block, and the two type bits above it stay 0 for "stored".
        // The rest of the byte is padding, as the length starts on a byte boundary.
        stream.push_back(at + length == data.size() ? 1 : 0);
        stream.push_back(static_cast<unsigned char>(length));
        stream.push_back(static_cast<unsigned char>(length >> 8));
        // The length, low byte first, is followed by its complement, which inflaters check. 264 is
        // written as 08 01 f7 fe.
        stream.push_back(static_cast<unsigned char>(~length));
        stream.push_back(static_cast<unsigned char>(~length >> 8));
        stream.insert(stream.end(), data.begin() + static_cast<long>(at),
                      data.begin() + static_cast<long>(at + length));
        at += length;
    } while (at < data.size());
    // Adler-32 of the uncompressed data. Reducing at every step keeps both sums within 16 bits, so
    // they fit side by side in one value.
    uint32_t a = 1;
    uint32_t b = 0;
    for (const unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const Bytes adler = BigEndian(b << 16 | a);
    stream.insert(stream.end(), adler.begin(), adler.end());
    return stream;
}

// Eleven rows take each of the five filters at least twice. With a filter byte a row, the decoded
// stream is 11 * 24 = 264 bytes.
inline constexpr int WIDTH = 23;
inline constexpr int HEIGHT = 11;

// What a case changes in the picture
struct Picture {
    // Depth and interlace change only the header. The rows are still made as one byte a pixel, top
    // to bottom.
    int depth = 8;
    int colourType = 3;
    int interlace = 0;
    // Also the bound of the random indexes, so it must be at least 1. It must stay below 256 when
    // an index past the palette is asked for, or that index would wrap to 0.
    int paletteEntries = 256;
    int transparentEntries = 0;
    bool transparencyAfterPixels = false;
    // Divides the stream's size, so at least 1.
    int pixelChunks = 1;
    const char *extraChunk = nullptr; // a chunk of that type before the palette
    // Each row's filter, all five in turn from this row's number
    int firstFilter = 0;
    // A row whose filter byte is 5, or -1
    int badFilterRow = -1;
    // An index one past the palette at this pixel of the decoded rows, or none
    int pastPaletteX = -1;
    // This one alone switches the change on, so the column must be set with it.
    int pastPaletteY = -1;
    // Both counts are of row bytes before they are packed, so the zlib stream around them stays
    // well formed, with a matching check.
    int streamBytesMissing = 0;
    int streamBytesExtra = 0;
    bool ended = true;
};

// The rows as the decoder will see them: random indexes below the palette's size,
// filtered with each row's filter so that undoing it gives them back
inline Bytes FilteredRows(const Picture &picture)
{
    std::vector<Bytes> plain(HEIGHT, Bytes(WIDTH));
    // A fixed seed gives the same pixels in every run.
    uint32_t seed = 12345;
    for (int y = 0; y < HEIGHT; y++) {
        for (int x = 0; x < WIDTH; x++) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after few steps, so the upper ones are used.
            plain[y][x] = static_cast<unsigned char>((seed >> 16) % static_cast<uint32_t>(picture.paletteEntries));
        }
    }
    // Set before filtering, so the bad index shows only once the filters are undone. With 5
    // entries it is 5, the last valid index being 4.
    if (picture.pastPaletteY >= 0) plain[picture.pastPaletteY][picture.pastPaletteX] = picture.paletteEntries;

    // Picks the neighbour closest to left + above - upper left. On a tie the order is left, above,
    // upper left, which must match the decoder's or the rows come back changed.
    const auto paeth = [](int a, int b, int c) {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    Bytes rows;
    // PNG counts the neighbours outside the picture as 0, above the first row as well as left of
    // the first column.
    const Bytes zeros(WIDTH, 0);
    for (int y = 0; y < HEIGHT; y++) {
        // With a first filter of 4 the rows go 4, 0, 1, 2, 3, 4 and so on.
        const int filter = y == picture.badFilterRow ? 5 : (picture.firstFilter + y) % 5;
        const Bytes &row = plain[y];
        const Bytes &above = y == 0 ? zeros : plain[y - 1];
        rows.push_back(static_cast<unsigned char>(filter));
        for (int x = 0; x < WIDTH; x++) {
            const int left = x == 0 ? 0 : row[x - 1];
            const int upLeft = x == 0 ? 0 : above[x - 1];
            // Predicted from the plain bytes, as a decoder has already restored these neighbours
            // when it needs them. Filter 5 predicts 0 like filter 0, so only the filter byte is
            // wrong in that row.
            const int predicted = filter == 1   ? left
                                  : filter == 2 ? above[x]
                                  : filter == 3 ? (left + above[x]) / 2
                                  : filter == 4 ? paeth(left, above[x], upLeft)
                                                : 0;
            // Wraps modulo 256: 3 with a prediction of 250 is stored as 9, and 250 + 9 = 259 gives
            // 3 again.
            rows.push_back(static_cast<unsigned char>(row[x] - predicted));
        }
    }
    return rows;
}

inline Bytes MakePng(const Picture &picture)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header = BigEndian(WIDTH);
    const Bytes height = BigEndian(HEIGHT);
    header.insert(header.end(), height.begin(), height.end());
    header.insert(header.end(),
                  {static_cast<unsigned char>(picture.depth), static_cast<unsigned char>(picture.colourType), 0, 0,
                   static_cast<unsigned char>(picture.interlace)});
    AddChunk(png, "IHDR", header);
    // The body is filler. What counts is the case of the type's first letter: lower, as in gAMA,
    // lets a decoder skip the chunk, and upper, as in XYZW, does not.
    if (picture.extraChunk != nullptr) AddChunk(png, picture.extraChunk, Bytes(7, 'x'));

    Bytes palette;
    for (int entry = 0; entry < picture.paletteEntries; entry++) {
        // The second component differs for every entry, so no two indexes share a colour and a
        // wrong index shows. The others wrap: entry 40 is 24, 215, 13.
        palette.insert(palette.end(), {static_cast<unsigned char>(entry * 7), static_cast<unsigned char>(255 - entry),
                                       static_cast<unsigned char>(entry * 13 + 5)});
    }
    Bytes alpha;
    // Palette entries past the end of this list are opaque.
    for (int entry = 0; entry < picture.transparentEntries; entry++)
        alpha.push_back(static_cast<unsigned char>(entry * 31));
    if (picture.colourType == 3) AddChunk(png, "PLTE", palette);
    if (picture.transparentEntries > 0 && !picture.transparencyAfterPixels) AddChunk(png, "tRNS", alpha);

    Bytes rows = FilteredRows(picture);
    rows.resize(rows.size() - static_cast<size_t>(picture.streamBytesMissing));
    rows.insert(rows.end(), static_cast<size_t>(picture.streamBytesExtra), 0);
    const Bytes stream = Zlib(rows);
    // Split into pieces, a text chunk between each two, as stb joins them
    const size_t piece = stream.size() / static_cast<size_t>(picture.pixelChunks) + 1;
    // The 1 added to the piece keeps the chunks from outnumbering those asked for: 264 bytes of
    // rows make a stream of 275, cut in three as 92, 92 and 91.
    for (size_t at = 0; at < stream.size(); at += piece) {
        if (at > 0) AddChunk(png, "tEXt", {'a', 0, 'b'});
        const size_t end = std::min(stream.size(), at + piece);
        AddChunk(png, "IDAT", Bytes(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(end)));
    }
    if (picture.transparentEntries > 0 && picture.transparencyAfterPixels) AddChunk(png, "tRNS", alpha);
    if (picture.ended) AddChunk(png, "IEND", {});
    return png;
}

struct PictureCase {
    const char *name;
    Picture picture;
    // Not limited to the picture's size: a case may ask for more than there is.
    Monitor kept;
    // Whether the palette way takes it; a picture it leaves goes to raylib whole
    bool taken;
};

// Fields not named keep their defaults. With 20 columns kept, column 19 is the last inside and
// column 20 the first outside, which is all that separates the two cases of an index past the
// palette.
inline const PictureCase PICTURE_CASES[] = {
    {"every filter, the first row each", {}, {17, 7}, true},
    {"every filter, Paeth first", {.firstFilter = 4}, {WIDTH, HEIGHT}, true},
    {"kept part wider and taller than the picture", {.firstFilter = 2}, {4000, 3000}, true},
    {"kept part one pixel", {.firstFilter = 3}, {1, 1}, true},
    {"transparency for some entries", {.transparentEntries = 100}, {20, 9}, true},
    {"pixels in three chunks, text between", {.pixelChunks = 3}, {WIDTH, 5}, true},
    {"an ancillary chunk first", {.extraChunk = "gAMA"}, {9, HEIGHT}, true},
    {"small palette, an index past it outside the part",
     {.paletteEntries = 5, .pastPaletteX = 20, .pastPaletteY = 3},
     {20, HEIGHT},
     true},
    {"small palette, an index past it inside the part",
     {.paletteEntries = 5, .pastPaletteX = 19, .pastPaletteY = 3},
     {20, HEIGHT},
     false},
    {"an unknown filter in a row below the part", {.badFilterRow = 8}, {WIDTH, 4}, false},
    {"a stream one byte short", {.streamBytesMissing = 1}, {5, 5}, false},
    {"a stream with more than the rows", {.streamBytesExtra = 3}, {5, 5}, false},
    {"transparency after the pixels", {.transparentEntries = 4, .transparencyAfterPixels = true}, {5, 5}, false},
    {"an unknown chunk a decoder must know", {.extraChunk = "XYZW"}, {5, 5}, false},
    {"no end marker", {.ended = false}, {5, 5}, false},
    {"interlaced", {.interlace = 1}, {5, 5}, false},
    {"4-bit indexes", {.depth = 4, .paletteEntries = 16}, {5, 5}, false},
    {"grey, no palette", {.colourType = 0}, {5, 5}, false},
};

inline void PrintTo(const PictureCase &test, std::ostream *out)
{
    *out << test.name;
}

// Test names: a background and a monitor, and a small picture's case
inline std::string BackgroundName(const testing::TestParamInfo<std::tuple<const char *, Monitor>> &info)
{
    // "taust.png" at 1920 x 1080 becomes "taust_1920x1080". The dot has to go, as test names allow
    // only letters, digits and underscores.
    const std::string file = std::get<0>(info.param);
    const Monitor monitor = std::get<1>(info.param);
    return file.substr(0, file.find('.')) + "_" + std::to_string(monitor.width) + "x" + std::to_string(monitor.height);
}

inline std::string CaseName(const testing::TestParamInfo<PictureCase> &info)
{
    // "4-bit indexes" becomes "4_bit_indexes". Names must still differ after this, since
    // googletest refuses duplicates within a suite.
    std::string name = info.param.name;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

} // namespace pictures
