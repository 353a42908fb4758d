// Pictures for the tests of the part of a picture the game keeps: the game's own
// backgrounds, small PNGs of every kind made here with one thing changed in each, and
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
#include <zlib.h>

namespace pictures {

using Bytes = std::vector<unsigned char>;

// raylib's decoding of the whole picture, cut to the part
inline Image WholeThenCropped(const Bytes &png, int width, int height)
{
    Image image = LoadImageFromMemory(".png", png.data(), static_cast<int>(png.size()));
    if (image.data != nullptr && (width < image.width || height < image.height)) {
        ImageCrop(&image, Rectangle{0.0f, 0.0f, static_cast<float>(std::min(width, image.width)),
                                    static_cast<float>(std::min(height, image.height))});
    }
    return image;
}

inline testing::AssertionResult SamePixels(const Image &got, const Image &expected)
{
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
        const long at = differ.first - a;
        const int pixelSize = size / (got.width * got.height);
        return testing::AssertionFailure() << "pixel (" << at / pixelSize % got.width << ", "
                                           << at / pixelSize / got.width << ") differs from raylib's";
    }
    return testing::AssertionSuccess();
}

inline Bytes ReadAsset(const std::string &name)
{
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

inline constexpr Monitor MONITORS[] = {{1920, 1080}, {1366, 768},  {2560, 1440}, {3440, 1440},
                                       {3840, 2160}, {5120, 2880}, {1, 1},       {3840, 1}};

inline void PrintTo(const Monitor &monitor, std::ostream *out)
{
    *out << monitor.width << " x " << monitor.height;
}

//----------------------------------------------------------------------------------
// Small PNGs of every kind made here, one thing changed in each
//----------------------------------------------------------------------------------
inline Bytes BigEndian(uint32_t value)
{
    return {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

// badCrc flips a bit of the chunk's CRC, for a damaged file
inline void AddChunk(Bytes &png, const char *type, const Bytes &body, bool badCrc = false)
{
    const Bytes length = BigEndian(static_cast<uint32_t>(body.size()));
    png.insert(png.end(), length.begin(), length.end());
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    // Over the type and body as they lie in the file: an empty body's data() may be null,
    // which crc32() takes as asking for its starting value, 0
    const auto crc = static_cast<uint32_t>(crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt)));
    const Bytes crcBytes = BigEndian(crc ^ (badCrc ? 1u : 0u));
    png.insert(png.end(), crcBytes.begin(), crcBytes.end());
}

// A zlib stream: the damaged pictures change the rows it holds, never the stream itself
inline Bytes Zlib(const Bytes &data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes stream(size);
    if (compress(stream.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK) std::abort();
    stream.resize(size);
    return stream;
}

inline constexpr int WIDTH = 23;
inline constexpr int HEIGHT = 11;
// The samples a picture is made of, as 16-bit values cut to its depth: 0x12ff and 0x8001
// tell 16-bit samples cut to their high byte from rounded ones
inline constexpr uint32_t SAMPLES[] = {0x0000, 0x12ff, 0x8001, 0xfffe, 0xffff};
// Samples a pixel of each colour type has: grey, -, colour, palette, grey and alpha, -,
// colour and alpha
inline constexpr int SAMPLES_PER_PIXEL[7] = {1, 0, 3, 1, 2, 0, 4};
// Where the seven passes of an interlaced picture start and how far apart their pixels are
inline constexpr int PASS_X[7] = {0, 4, 0, 2, 0, 1, 0};
inline constexpr int PASS_Y[7] = {0, 0, 4, 0, 2, 0, 1};
inline constexpr int PASS_DX[7] = {8, 8, 4, 4, 2, 2, 1};
inline constexpr int PASS_DY[7] = {8, 8, 8, 4, 4, 2, 2};

// What a case changes in the picture
struct Picture {
    int width = WIDTH;
    int height = HEIGHT;
    int depth = 8;
    int colourType = 3;
    int interlace = 0;
    int paletteEntries = 256;
    int transparentEntries = 0;
    // A transparency chunk for grey or colour, naming the colour of the first pixel
    bool transparentColour = false;
    int pixelChunks = 1;
    const char *chunkBetween = nullptr; // a chunk of that type between the pixel chunks
    const char *extraChunk = nullptr;   // a chunk of that type before the palette
    int extraChunkSize = 7;             // its text's size, for a text
    // Each row's filter, all five in turn from this row's number
    int firstFilter = 0;
    // A row of the stream whose filter byte is 5, or -1
    int badFilterRow = -1;
    // An index one past the palette at this pixel, or none
    int pastPaletteX = -1;
    int pastPaletteY = -1;
    int streamBytesMissing = 0;
    int streamBytesExtra = 0;
    bool pixelsCrcBroken = false;
    bool ended = true;
};

inline int MaxSample(const Picture &picture)
{
    return (1 << picture.depth) - 1;
}

// Every pixel's samples: palette indexes below the palette's size, anything else from
// SAMPLES cut to the depth
inline std::vector<std::vector<uint32_t>> Samples(const Picture &picture)
{
    const int perPixel = SAMPLES_PER_PIXEL[picture.colourType];
    std::vector<std::vector<uint32_t>> samples(picture.height, std::vector<uint32_t>(picture.width * perPixel));
    uint32_t seed = 12345;
    for (auto &row : samples) {
        for (uint32_t &sample : row) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t roll = seed >> 16;
            sample = picture.colourType == 3 ? roll % static_cast<uint32_t>(picture.paletteEntries)
                                             : SAMPLES[roll % 5] >> (16 - picture.depth);
        }
    }
    if (picture.pastPaletteY >= 0) samples[picture.pastPaletteY][picture.pastPaletteX] = picture.paletteEntries;
    return samples;
}

// One row of a picture or of a pass, packed as the file holds it
inline Bytes Packed(const Picture &picture, const std::vector<uint32_t> &row, int firstX, int stepX)
{
    const int perPixel = SAMPLES_PER_PIXEL[picture.colourType];
    Bytes bytes;
    int bits = 0;
    for (int x = firstX; x < picture.width; x += stepX) {
        for (int s = 0; s < perPixel; s++) {
            const uint32_t sample = row[x * perPixel + s];
            if (picture.depth == 16) {
                bytes.insert(bytes.end(),
                             {static_cast<unsigned char>(sample >> 8), static_cast<unsigned char>(sample)});
            } else if (picture.depth == 8) {
                bytes.push_back(static_cast<unsigned char>(sample));
            } else {
                if (bits % 8 == 0) bytes.push_back(0);
                bytes.back() |= static_cast<unsigned char>(sample << (8 - picture.depth - bits % 8));
                bits += picture.depth;
            }
        }
    }
    return bytes;
}

// The rows of the stream, filtered with each row's filter so that undoing it gives them
// back; an interlaced picture's passes one after the other, each filtered on its own
inline Bytes FilteredRows(const Picture &picture)
{
    const auto samples = Samples(picture);
    const int pixelBytes = std::max(1, SAMPLES_PER_PIXEL[picture.colourType] * picture.depth / 8);
    const auto paeth = [](int a, int b, int c) {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    Bytes rows;
    int streamRow = 0;
    for (int pass = 0; pass < (picture.interlace ? 7 : 1); pass++) {
        const int x0 = picture.interlace ? PASS_X[pass] : 0, dx = picture.interlace ? PASS_DX[pass] : 1;
        const int y0 = picture.interlace ? PASS_Y[pass] : 0, dy = picture.interlace ? PASS_DY[pass] : 1;
        if (x0 >= picture.width) continue;
        Bytes above;
        for (int y = y0; y < picture.height; y += dy, streamRow++) {
            const Bytes row = Packed(picture, samples[y], x0, dx);
            if (above.empty()) above.assign(row.size(), 0);
            const int filter = streamRow == picture.badFilterRow ? 5 : (picture.firstFilter + streamRow) % 5;
            rows.push_back(static_cast<unsigned char>(filter));
            for (size_t x = 0; x < row.size(); x++) {
                const int left = x < static_cast<size_t>(pixelBytes) ? 0 : row[x - pixelBytes];
                const int upLeft = x < static_cast<size_t>(pixelBytes) ? 0 : above[x - pixelBytes];
                const int predicted = filter == 1   ? left
                                      : filter == 2 ? above[x]
                                      : filter == 3 ? (left + above[x]) / 2
                                      : filter == 4 ? paeth(left, above[x], upLeft)
                                                    : 0;
                rows.push_back(static_cast<unsigned char>(row[x] - predicted));
            }
            above = row;
        }
    }
    return rows;
}

inline Bytes MakePng(const Picture &picture)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header = BigEndian(static_cast<uint32_t>(picture.width));
    const Bytes height = BigEndian(static_cast<uint32_t>(picture.height));
    header.insert(header.end(), height.begin(), height.end());
    header.insert(header.end(),
                  {static_cast<unsigned char>(picture.depth), static_cast<unsigned char>(picture.colourType), 0, 0,
                   static_cast<unsigned char>(picture.interlace)});
    AddChunk(png, "IHDR", header);
    if (picture.extraChunk != nullptr) {
        // A gamma of 1 / 2.2, a compressed text that inflates to the size asked for, or a
        // text of that size
        const std::string type = picture.extraChunk;
        const Bytes text(static_cast<size_t>(picture.extraChunkSize), 'x');
        Bytes body = type == "gAMA" ? BigEndian(45455) : Bytes{'a', 0};
        if (type == "zTXt") {
            const Bytes stream = Zlib(text);
            body.push_back(0);
            body.insert(body.end(), stream.begin(), stream.end());
        } else if (type != "gAMA") {
            body.insert(body.end(), text.begin(), text.end());
        }
        AddChunk(png, picture.extraChunk, body);
    }

    if (picture.colourType == 3) {
        Bytes palette;
        for (int entry = 0; entry < picture.paletteEntries; entry++) {
            palette.insert(palette.end(),
                           {static_cast<unsigned char>(entry * 7), static_cast<unsigned char>(255 - entry),
                            static_cast<unsigned char>(entry * 13 + 5)});
        }
        AddChunk(png, "PLTE", palette);
    }
    if (picture.transparentEntries > 0) {
        Bytes alpha;
        for (int entry = 0; entry < picture.transparentEntries; entry++)
            alpha.push_back(static_cast<unsigned char>(entry * 31));
        AddChunk(png, "tRNS", alpha);
    }
    if (picture.transparentColour) {
        Bytes colour;
        const auto first = Samples(picture)[0];
        for (int s = 0; s < SAMPLES_PER_PIXEL[picture.colourType]; s++)
            colour.insert(colour.end(),
                          {static_cast<unsigned char>(first[s] >> 8), static_cast<unsigned char>(first[s])});
        AddChunk(png, "tRNS", colour);
    }

    Bytes rows = FilteredRows(picture);
    rows.resize(rows.size() - static_cast<size_t>(picture.streamBytesMissing));
    rows.insert(rows.end(), static_cast<size_t>(picture.streamBytesExtra), 0);
    const Bytes stream = Zlib(rows);
    const size_t piece = stream.size() / static_cast<size_t>(picture.pixelChunks) + 1;
    for (size_t at = 0; at < stream.size(); at += piece) {
        if (at > 0 && picture.chunkBetween != nullptr) AddChunk(png, picture.chunkBetween, {'a', 0, 'b'});
        const size_t end = std::min(stream.size(), at + piece);
        AddChunk(png, "IDAT", Bytes(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(end)),
                 picture.pixelsCrcBroken);
    }
    if (picture.ended) AddChunk(png, "IEND", {});
    return png;
}

struct PictureCase {
    const char *name;
    Picture picture;
    Monitor kept;
    // Whether the game decodes it, to raylib's pixels; a damaged one it refuses
    bool decoded;
};

// Every kind of PNG, each with a part smaller than the picture kept, and damaged ones
inline const PictureCase PICTURE_CASES[] = {
    {"palette, every filter, the first row each", {}, {17, 7}, true},
    {"palette, every filter, Paeth first", {.firstFilter = 4}, {WIDTH, HEIGHT}, true},
    {"kept part wider and taller than the picture", {.firstFilter = 2}, {4000, 3000}, true},
    {"kept part one pixel", {.firstFilter = 3}, {1, 1}, true},
    {"palette, transparency for some entries", {.transparentEntries = 100}, {20, 9}, true},
    {"palette of 1-bit indexes", {.depth = 1, .paletteEntries = 2}, {13, 6}, true},
    {"palette of 2-bit indexes", {.depth = 2, .paletteEntries = 4, .transparentEntries = 3}, {13, 6}, true},
    {"palette of 4-bit indexes", {.depth = 4, .paletteEntries = 16}, {13, 6}, true},
    {"a short palette, an index past it outside the part",
     {.paletteEntries = 5, .pastPaletteX = 20, .pastPaletteY = 3},
     {20, HEIGHT},
     true},
    {"grey, 1-bit", {.depth = 1, .colourType = 0}, {13, 6}, true},
    {"grey, 2-bit", {.depth = 2, .colourType = 0}, {13, 6}, true},
    {"grey, 4-bit", {.depth = 4, .colourType = 0}, {13, 6}, true},
    {"grey, 8-bit", {.colourType = 0}, {13, 6}, true},
    {"grey, 16-bit", {.depth = 16, .colourType = 0}, {13, 6}, true},
    {"grey, 2-bit, a transparent shade", {.depth = 2, .colourType = 0, .transparentColour = true}, {13, 6}, true},
    {"grey, 8-bit, a transparent shade", {.colourType = 0, .transparentColour = true}, {13, 6}, true},
    {"grey, 16-bit, a transparent shade", {.depth = 16, .colourType = 0, .transparentColour = true}, {13, 6}, true},
    {"grey and alpha, 8-bit", {.colourType = 4}, {13, 6}, true},
    {"grey and alpha, 16-bit", {.depth = 16, .colourType = 4}, {13, 6}, true},
    {"colour, 8-bit", {.colourType = 2}, {13, 6}, true},
    {"colour, 16-bit", {.depth = 16, .colourType = 2}, {13, 6}, true},
    {"colour, 8-bit, a transparent colour", {.colourType = 2, .transparentColour = true}, {13, 6}, true},
    {"colour, 16-bit, a transparent colour", {.depth = 16, .colourType = 2, .transparentColour = true}, {13, 6}, true},
    {"colour and alpha, 8-bit", {.colourType = 6}, {13, 6}, true},
    {"colour and alpha, 16-bit", {.depth = 16, .colourType = 6}, {13, 6}, true},
    {"interlaced palette", {.interlace = 1}, {9, 5}, true},
    {"interlaced palette of 2-bit indexes", {.depth = 2, .interlace = 1, .paletteEntries = 4}, {9, 5}, true},
    {"interlaced grey, 4-bit, a transparent shade",
     {.depth = 4, .colourType = 0, .interlace = 1, .transparentColour = true},
     {9, 5},
     true},
    {"interlaced colour and alpha, 16-bit", {.depth = 16, .colourType = 6, .interlace = 1}, {9, 5}, true},
    {"interlaced colour, the whole picture", {.colourType = 2, .interlace = 1}, {WIDTH, HEIGHT}, true},
    {"interlaced, 1 x 1", {.width = 1, .height = 1, .colourType = 6, .interlace = 1}, {5, 5}, true},
    {"interlaced, 3 x 2", {.width = 3, .height = 2, .colourType = 2, .interlace = 1}, {2, 2}, true},
    {"pixels in three chunks", {.pixelChunks = 3}, {WIDTH, 5}, true},
    {"a text chunk first", {.extraChunk = "tEXt"}, {9, HEIGHT}, true},
    {"a compressed text chunk first", {.extraChunk = "zTXt", .extraChunkSize = 1000}, {9, HEIGHT}, true},
    {"a gamma chunk, which changes no pixel", {.colourType = 2, .extraChunk = "gAMA"}, {9, 5}, true},
    {"a stream with more than the rows", {.streamBytesExtra = 3}, {5, 5}, true},
    {"4096 wide", {.width = 4096, .height = 2, .depth = 1, .colourType = 0}, {4096, 4096}, true},
    {"4096 high", {.width = 2, .height = 4096, .depth = 1, .colourType = 0}, {4096, 4096}, true},
    // Damaged, or past the limits: refused, whatever part is kept
    {"an unknown filter in a row below the part", {.badFilterRow = 8}, {WIDTH, 4}, false},
    {"a stream one byte short", {.streamBytesMissing = 1}, {5, 5}, false},
    {"a broken CRC in the pixels' chunk", {.pixelsCrcBroken = true}, {5, 5}, false},
    {"no end marker", {.ended = false}, {5, 5}, false},
    {"an unknown chunk a decoder must know", {.extraChunk = "XYZW"}, {5, 5}, false},
    {"a text chunk between the pixels' chunks", {.pixelChunks = 2, .chunkBetween = "tEXt"}, {5, 5}, false},
    {"a compressed text of over 1 MiB", {.extraChunk = "zTXt", .extraChunkSize = (1 << 20) + 1}, {5, 5}, false},
    {"a text of over 4 MiB", {.extraChunk = "tEXt", .extraChunkSize = (4 << 20) + 1}, {5, 5}, false},
    {"4097 wide", {.width = 4097, .height = 2, .depth = 1, .colourType = 0}, {5, 5}, false},
    {"4097 high", {.width = 2, .height = 4097, .depth = 1, .colourType = 0}, {5, 5}, false},
};

inline void PrintTo(const PictureCase &test, std::ostream *out)
{
    *out << test.name;
}

// Test names: a background and a monitor, and a small picture's case
inline std::string BackgroundName(const testing::TestParamInfo<std::tuple<const char *, Monitor>> &info)
{
    const std::string file = std::get<0>(info.param);
    const Monitor monitor = std::get<1>(info.param);
    return file.substr(0, file.find('.')) + "_" + std::to_string(monitor.width) + "x" + std::to_string(monitor.height);
}

inline std::string CaseName(const testing::TestParamInfo<PictureCase> &info)
{
    std::string name = info.param.name;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

} // namespace pictures
