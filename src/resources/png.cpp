/*******************************************************************************************
 *
 *   Halvora - PNG pictures, decoded by libspng a row at a time
 *
 *   Every picture the game shows comes through here. libspng reads it from the bytes
 *   already read, within the limits of limits.h, checks each chunk's CRC and hands the
 *   pixels over one row at a time; only the part that is kept is copied out of each
 *   row, so the part and one row of the picture are all that is ever held: on a
 *   1920 x 1080 monitor a quarter of a 3840 x 2160 background. Every row is decoded and
 *   the chunks after them are read up to the end marker, so a file damaged anywhere is
 *   refused, whatever part of it is kept.
 *   An image has the layout raylib's own decoder gives it (stb_image, whose pixels the
 *   game was drawn with): a byte a pixel for grey, two for grey with transparency, three
 *   for colour, four for colour with transparency. A texture has four bytes a pixel
 *   whatever the picture, as the renderer keeps them: it takes them as they are, where
 *   three would be widened pixel by pixel.
 *
 ********************************************************************************************/

#include "resources/resources.h"

#include "resources/limits.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// A row of an 8-bit palette picture comes as its indexes and only the kept pixels are
// looked up: libspng would expand the whole row, of which a monitor may show a half
static constexpr int PALETTE_ENTRIES = 256;
// Where each of the seven passes of an interlaced picture has its first pixel in a row,
// and how far apart its pixels are
static constexpr int ADAM7_X_START[7] = {0, 4, 0, 2, 0, 1, 0};
static constexpr int ADAM7_X_STEP[7] = {8, 8, 4, 4, 2, 2, 1};
// The bytes of a decoded RGBA pixel that make a kept pixel of one to four bytes: grey
// is the red byte, and transparency the fourth
static constexpr int KEPT_BYTES[5][4] = {{}, {0}, {0, 3}, {0, 1, 2}, {0, 1, 2, 3}};
static constexpr int IMAGE_FORMATS[5] = {0, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
                                         PIXELFORMAT_UNCOMPRESSED_R8G8B8, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
// The rows of a texture's part copied and handed over at a time
static constexpr int TEXTURE_STRIP_ROWS = 32;

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
// A picture being decoded: libspng's context, and the row it decodes each time into
struct PictureRows {
    spng_ctx *context;
    int width;
    int height;
    bool interlaced;
    bool indexed; // rows of 8-bit palette indexes, looked up in colours
    int channels; // bytes a pixel in raylib's layout
    unsigned char colours[PALETTE_ENTRIES][4];
    std::vector<unsigned char> row;
};

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
// Reads the picture's chunks up to its pixels and starts on those; false for bytes that
// are no PNG, a picture past the limits, or a damaged one
static bool StartRows(const unsigned char *data, int dataSize, PictureRows &picture)
{
    // The chunks' CRCs already tell a damaged byte; the pixels' own checksum, which
    // raylib's decoder never read either, would cost a background 2 ms
    picture.context = spng_ctx_new(SPNG_CTX_IGNORE_ADLER32);
    spng_ctx *context = picture.context;
    spng_ihdr header = {};
    if (data == nullptr || dataSize <= 0 || context == nullptr ||
        spng_set_image_limits(context, PICTURE_MAX_SIDE, PICTURE_MAX_SIDE) != 0 ||
        spng_set_chunk_limits(context, PICTURE_MAX_CHUNK_BYTES, PICTURE_MAX_CHUNK_CACHE_BYTES) != 0 ||
        spng_set_png_buffer(context, data, static_cast<size_t>(dataSize)) != 0 || spng_get_ihdr(context, &header) != 0)
        return false;
    picture.width = static_cast<int>(header.width);
    picture.height = static_cast<int>(header.height);
    picture.interlaced = header.interlace_method != SPNG_INTERLACE_NONE;
    picture.indexed = header.color_type == SPNG_COLOR_TYPE_INDEXED && header.bit_depth == 8;

    // raylib's layout: grey or colour, and a fourth byte for an alpha channel or a
    // transparency chunk
    spng_trns transparency = {};
    const bool transparent = spng_get_trns(context, &transparency) == 0;
    const bool colour = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR ||
                        header.color_type == SPNG_COLOR_TYPE_INDEXED ||
                        header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    const bool alpha =
        header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA || header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    picture.channels = (colour ? 3 : 1) + (alpha || transparent ? 1 : 0);

    // An index past the palette is opaque black, as libspng expands it and as the PNG
    // standard asks
    if (picture.indexed) {
        spng_plte palette = {};
        if (spng_get_plte(context, &palette) != 0) return false;
        for (int entry = 0; entry < PALETTE_ENTRIES; entry++) {
            const bool listed = entry < static_cast<int>(palette.n_entries);
            const bool seeThrough = transparent && entry < static_cast<int>(transparency.n_type3_entries);
            picture.colours[entry][0] = listed ? palette.entries[entry].red : 0;
            picture.colours[entry][1] = listed ? palette.entries[entry].green : 0;
            picture.colours[entry][2] = listed ? palette.entries[entry].blue : 0;
            picture.colours[entry][3] = seeThrough ? transparency.type3_alpha[entry] : 255;
        }
    }

    const int format = picture.indexed ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
    size_t imageSize = 0;
    if (spng_decoded_image_size(context, format, &imageSize) != 0 ||
        spng_decode_image(context, nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0)
        return false;
    picture.row.assign(imageSize / header.height, 0);
    return true;
}

// Decodes the next row into picture.row and tells which row of which pass it was: 1,
// or 0 once every row is decoded, or -1 for a damaged picture
static int NextRow(PictureRows &picture, spng_row_info &info)
{
    const int state = spng_get_row_info(picture.context, &info);
    if (state == SPNG_EOI) return 0;
    if (state != 0) return -1;
    const int decoded = spng_decode_row(picture.context, picture.row.data(), picture.row.size());
    return decoded == 0 || decoded == SPNG_EOI ? 1 : -1;
}

// After the last row: the chunks that follow, up to the end marker, all there and intact
static bool Finished(PictureRows &picture)
{
    return spng_decode_chunks(picture.context) == 0;
}

// Copies the kept pixels of the row just decoded to out, the kept row's start, CHANNELS
// bytes each: the whole kept width of a row of a plain picture, the pass's pixels of a
// row of an interlaced one. Fixed at compile time, each pixel is one small copy.
template <int CHANNELS>
static void KeepPixels(const PictureRows &picture, const spng_row_info &info, int keptWidth, unsigned char *out)
{
    const int start = picture.interlaced ? ADAM7_X_START[info.pass] : 0;
    const int step = picture.interlaced ? ADAM7_X_STEP[info.pass] : 1;
    const unsigned char *row = picture.row.data();
    if (picture.indexed) {
        for (int x = start; x < keptWidth; x += step)
            std::memcpy(out + x * CHANNELS, picture.colours[row[x]], CHANNELS);
    } else if (CHANNELS == 4 && step == 1) {
        std::memcpy(out, row, static_cast<size_t>(keptWidth) * 4);
    } else {
        for (int x = start; x < keptWidth; x += step)
            for (int channel = 0; channel < CHANNELS; channel++)
                out[x * CHANNELS + channel] = row[x * 4 + KEPT_BYTES[CHANNELS][channel]];
    }
}

static void KeepRow(const PictureRows &picture, const spng_row_info &info, int keptWidth, int channels,
                    unsigned char *out)
{
    switch (channels) {
    case 1: KeepPixels<1>(picture, info, keptWidth, out); break;
    case 2: KeepPixels<2>(picture, info, keptWidth, out); break;
    case 3: KeepPixels<3>(picture, info, keptWidth, out); break;
    default: KeepPixels<4>(picture, info, keptWidth, out); break;
    }
}

// Every row decoded, the kept part's copied into pixels (rows of keptWidth pixels of
// channels bytes); false for a damaged picture
static bool DecodePart(PictureRows &picture, int keptWidth, int keptHeight, int channels, unsigned char *pixels)
{
    const size_t rowSize = static_cast<size_t>(keptWidth) * channels;
    spng_row_info info = {};
    int next = 0;
    while ((next = NextRow(picture, info)) == 1) {
        const int y = static_cast<int>(info.row_num);
        if (y < keptHeight) KeepRow(picture, info, keptWidth, channels, pixels + rowSize * y);
    }
    return next == 0 && Finished(picture);
}

// A plain picture's part into an empty texture, filled a few rows at a time from one
// small buffer, so the part is never whole in memory outside the texture
static Texture2D TextureInStrips(PictureRows &picture, int keptWidth, int keptHeight)
{
    const Texture2D texture =
        LoadTextureFromImage(Image{nullptr, keptWidth, keptHeight, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8});
    if (texture.id == 0) return Texture2D{};
    const size_t rowSize = static_cast<size_t>(keptWidth) * 4;
    std::vector<unsigned char> strip(rowSize * TEXTURE_STRIP_ROWS);
    spng_row_info info = {};
    int next = 0;
    while ((next = NextRow(picture, info)) == 1) {
        const int y = static_cast<int>(info.row_num);
        if (y >= keptHeight) continue;
        const int inStrip = y % TEXTURE_STRIP_ROWS;
        KeepRow(picture, info, keptWidth, 4, strip.data() + rowSize * inStrip);
        if (inStrip == TEXTURE_STRIP_ROWS - 1 || y == keptHeight - 1) {
            const Rectangle rows = {0.0f, static_cast<float>(y - inStrip), static_cast<float>(keptWidth),
                                    static_cast<float>(inStrip + 1)};
            UpdateTextureRec(texture, rows, strip.data());
        }
    }
    if (next != 0 || !Finished(picture)) {
        UnloadTexture(texture);
        return Texture2D{};
    }
    return texture;
}

// An interlaced picture's rows come seven times over, each time with other pixels:
// its part is gathered whole, then handed over at once
static Texture2D TextureAtOnce(PictureRows &picture, int keptWidth, int keptHeight)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(keptWidth) * keptHeight * 4);
    if (!DecodePart(picture, keptWidth, keptHeight, 4, pixels.data())) return Texture2D{};
    return LoadTextureFromImage(Image{pixels.data(), keptWidth, keptHeight, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8});
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
Image LoadPicturePartFromMemory(const unsigned char *data, int dataSize, int width, int height)
{
    PictureRows picture = {};
    Image image = {};
    if (width > 0 && height > 0 && StartRows(data, dataSize, picture)) {
        const int keptWidth = std::min(width, picture.width);
        const int keptHeight = std::min(height, picture.height);
        // Freed by raylib's UnloadImage
        auto *pixels =
            static_cast<unsigned char *>(std::malloc(static_cast<size_t>(keptWidth) * keptHeight * picture.channels));
        if (pixels != nullptr && DecodePart(picture, keptWidth, keptHeight, picture.channels, pixels)) {
            image = Image{pixels, keptWidth, keptHeight, 1, IMAGE_FORMATS[picture.channels]};
        } else {
            std::free(pixels);
        }
    }
    spng_ctx_free(picture.context);
    return image;
}

Texture2D LoadTexturePartFromMemory(const unsigned char *data, int dataSize, int width, int height)
{
    PictureRows picture = {};
    Texture2D texture = {};
    if (width > 0 && height > 0 && StartRows(data, dataSize, picture)) {
        const int keptWidth = std::min(width, picture.width);
        const int keptHeight = std::min(height, picture.height);
        texture = picture.interlaced ? TextureAtOnce(picture, keptWidth, keptHeight)
                                     : TextureInStrips(picture, keptWidth, keptHeight);
    }
    spng_ctx_free(picture.context);
    return texture;
}
