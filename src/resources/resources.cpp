/*******************************************************************************************
 *
 *   Halvora - loading helpers shared by every screen
 *
 *   Every sound and font is read once, checked, and handed to raylib's loader from
 *   memory, so the bytes checked are the bytes decoded; every picture is read once and
 *   decoded by libspng (png.cpp). Music alone is read again for its stream (see
 *   LoadCheckedMusic). The checks' limits are in limits.h.
 *
 ********************************************************************************************/

#include "resources/resources.h"

#include "resources/file_bytes.h"
#include "resources/limits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// Code points 32 to 281: enough for the Estonian letters ä, õ and ü.
static constexpr int SCREEN_FONT_GLYPHS = 250;

// A WAV: "RIFF", the file's size and "WAVE", then chunks of a tag, a size and the bytes
static constexpr int64_t RIFF_FORM_AT = 8;
static constexpr int64_t RIFF_FIRST_CHUNK = 12;
static constexpr int64_t CHUNK_SIZE_AT = 4;
static constexpr int64_t CHUNK_HEADER = 8;
// The format chunk's fields, from the start of its bytes
static constexpr int64_t FMT_FORMAT = 0;
static constexpr int64_t FMT_CHANNELS = 2;
static constexpr int64_t FMT_SAMPLE_RATE = 4;
static constexpr int64_t FMT_BLOCK_ALIGN = 12;
static constexpr int64_t FMT_BITS = 14;
static constexpr int64_t FMT_MIN_SIZE = 16;
// WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first two bytes
static constexpr int64_t FMT_SUB_FORMAT = 24;
static constexpr int64_t FMT_EXTENSIBLE_SIZE = 40;
static constexpr uint32_t WAVE_FORMAT_PCM = 1;
static constexpr uint32_t WAVE_FORMAT_IEEE_FLOAT = 3;
static constexpr uint32_t WAVE_FORMAT_EXTENSIBLE = 0xfffe;
// A float's magnitude bits; any above infinity's are a NaN
static constexpr uint32_t FLOAT32_MAGNITUDE = 0x7fffffff;
static constexpr uint32_t FLOAT32_INFINITY = 0x7f800000;
static constexpr uint64_t FLOAT64_MAGNITUDE = 0x7fffffffffffffff;
static constexpr uint64_t FLOAT64_INFINITY = 0x7ff0000000000000;

// An MP3's ID3v2 tag: "ID3", version and flags, then its size in four 7-bit bytes
static constexpr int64_t ID3_HEADER = 10;
static constexpr int64_t ID3_SIZE_AT = 6;

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
// raylib picks the decoder by the name's extension, and so does the check
static bool HasExtension(const char *fileName, const char *extension)
{
    const char *dot = std::strrchr(fileName, '.');
    if (dot == nullptr) return false;
    const size_t length = std::strlen(extension);
    if (std::strlen(dot) != length) return false;
    for (size_t i = 0; i < length; i++)
        if (dot[i] != extension[i] && dot[i] != extension[i] - 'a' + 'A') return false;
    return true;
}

// dr_wav turns float samples into 16-bit integers by a cast that is undefined for NaN
static bool FloatSamplesAreNumbers(FileBytes &bytes, int64_t at, int64_t size, uint32_t bits)
{
    const int64_t sampleBytes = bits / 8;
    for (int64_t sample = at; sample + sampleBytes <= at + size; sample += sampleBytes) {
        const bool nan = sampleBytes == 4 ? (LittleU32(bytes, sample) & FLOAT32_MAGNITUDE) > FLOAT32_INFINITY
                                          : (LittleU64(bytes, sample) & FLOAT64_MAGNITUDE) > FLOAT64_INFINITY;
        if (nan) return false;
    }
    return bytes.inside;
}

// The audio of an MP3 starts after its ID3v2 tag
static int AudioStart(const unsigned char *data, int dataSize)
{
    FileBytes bytes = {data, dataSize};
    if (!HoldInside(bytes, 0, ID3_HEADER) || !BytesAre(bytes, 0, "ID3", 3)) return 0;
    int64_t tag = ID3_HEADER;
    for (int i = 0; i < 4; i++) tag += int64_t(Byte(bytes, ID3_SIZE_AT + i) & 0x7f) << (7 * (3 - i));
    return tag < dataSize ? static_cast<int>(tag) : dataSize;
}

// The top-left part of a picture's file as a texture
static Texture2D LoadTexturePart(const char *fileName, int width, int height)
{
    int dataSize = 0;
    unsigned char *data = LoadFileData(fileName, &dataSize);
    const Texture2D texture = LoadTexturePartFromMemory(data, dataSize, width, height);
    UnloadFileData(data);
    return texture;
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
Font LoadScreenFont(const char *fileName, int fontSize, std::span<const bool> needed)
{
    // The bytes are read once: the ones checked are the ones raylib loads
    int dataSize = 0;
    unsigned char *data = LoadFileData(fileName, &dataSize);
    Font font = {};
    if (FontDataLoadable(data, dataSize, fontSize, SCREEN_FONT_GLYPHS, needed)) {
        font = LoadFontFromMemory(".ttf", data, dataSize, fontSize, nullptr, SCREEN_FONT_GLYPHS);
    }
    UnloadFileData(data);

    // A missing or damaged file leaves an empty font; raylib 6 would draw its text with
    // the default font anyway, but its base size would be 0, and our sizes come from it
    if (font.texture.id == 0) font = GetFontDefault();

    return font;
}

bool WaveDataLoadable(const unsigned char *data, int dataSize)
{
    FileBytes bytes = {data, dataSize};
    if (!BytesAre(bytes, 0, "RIFF", 4) || !BytesAre(bytes, RIFF_FORM_AT, "WAVE", 4)) return false;

    // The chunks in order: the format first, then the samples
    uint32_t blockAlign = 0;
    uint32_t rate = 0;
    uint32_t floatBits = 0;
    int64_t chunk = RIFF_FIRST_CHUNK;
    while (chunk + CHUNK_HEADER <= bytes.size) {
        const int64_t size = LittleU32(bytes, chunk + CHUNK_SIZE_AT);
        const int64_t body = chunk + CHUNK_HEADER;
        if (BytesAre(bytes, chunk, "fmt ", 4)) {
            if (size < FMT_MIN_SIZE || !HoldInside(bytes, body, size)) return false;
            uint32_t format = LittleU16(bytes, body + FMT_FORMAT);
            const uint32_t channels = LittleU16(bytes, body + FMT_CHANNELS);
            const uint32_t sampleRate = LittleU32(bytes, body + FMT_SAMPLE_RATE);
            const uint32_t align = LittleU16(bytes, body + FMT_BLOCK_ALIGN);
            const uint32_t bits = LittleU16(bytes, body + FMT_BITS);
            if (format == WAVE_FORMAT_EXTENSIBLE)
                format = size >= FMT_EXTENSIBLE_SIZE ? LittleU16(bytes, body + FMT_SUB_FORMAT) : 0;
            // Compressed formats are refused: wav/ms-adpcm-block-align-1.wav
            const bool pcm = format == WAVE_FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floats = format == WAVE_FORMAT_IEEE_FLOAT && (bits == 32 || bits == 64);
            if (!(pcm || floats) || channels == 0 || channels > WAVE_MAX_CHANNELS ||
                sampleRate < WAVE_MIN_SAMPLE_RATE || sampleRate > WAVE_MAX_SAMPLE_RATE || align != channels * bits / 8)
                return false;
            blockAlign = align;
            rate = sampleRate;
            floatBits = floats ? bits : 0;
        } else if (BytesAre(bytes, chunk, "data", 4)) {
            // At least one whole frame (wav/header-only.wav), and no more frames than the
            // file holds
            if (blockAlign == 0 || size < blockAlign || !HoldInside(bytes, body, size)) return false;
            const int64_t frames = size / blockAlign;
            const int64_t converted = (frames * WAVE_MAX_SAMPLE_RATE + rate - 1) / rate + 1;
            if (converted * WAVE_CONVERTED_FRAME_BYTES > WAVE_MAX_CONVERTED_BYTES) return false;
            return floatBits == 0 || FloatSamplesAreNumbers(bytes, body, size, floatBits);
        }
        chunk = body + size + (size & 1);
    }
    return false;
}

Sound LoadCheckedSound(const char *fileName)
{
    // Decoded from the bytes read, which for a WAV are the bytes checked
    int dataSize = 0;
    unsigned char *data = LoadFileData(fileName, &dataSize);
    const char *dot = std::strrchr(fileName, '.');
    Wave wave = {};
    if (data != nullptr && dot != nullptr && (!HasExtension(fileName, ".wav") || WaveDataLoadable(data, dataSize)))
        wave = LoadWaveFromMemory(dot, data, dataSize);
    UnloadFileData(data);

    Sound sound = LoadSoundFromWave(wave);
    UnloadWave(wave);
    if (sound.frameCount == 0) {
        UnloadSound(sound);
        sound = Sound{};
    }
    return sound;
}

Music LoadCheckedMusic(const char *fileName)
{
    // The first part of the audio, decoded as the stream would decode it
    int dataSize = 0;
    unsigned char *data = LoadFileData(fileName, &dataSize);
    const char *dot = std::strrchr(fileName, '.');
    unsigned int frames = 0;
    if (data != nullptr && dot != nullptr) {
        const int start = AudioStart(data, dataSize);
        const Wave probe = LoadWaveFromMemory(dot, data + start, std::min(dataSize - start, MUSIC_PROBE_BYTES));
        frames = probe.frameCount;
        UnloadWave(probe);
    }
    UnloadFileData(data);
    if (frames == 0) return Music{};

    // The stream reads the file again, by name. raylib's stream from memory decodes
    // from the bytes it is given for as long as it plays, without a copy, and a Music
    // has no place for them: every screen would have to keep them beside its Music.
    Music music = LoadMusicStream(fileName);
    if (music.frameCount == 0) {
        UnloadMusicStream(music);
        music = Music{};
    }
    return music;
}

Image LoadCheckedImage(const char *fileName)
{
    return LoadPicturePart(fileName, PICTURE_MAX_SIDE, PICTURE_MAX_SIDE);
}

Texture2D LoadCheckedTexture(const char *fileName)
{
    return LoadTexturePart(fileName, PICTURE_MAX_SIDE, PICTURE_MAX_SIDE);
}

Image LoadPicturePart(const char *fileName, int width, int height)
{
    int dataSize = 0;
    unsigned char *data = LoadFileData(fileName, &dataSize);
    const Image image = LoadPicturePartFromMemory(data, dataSize, width, height);
    UnloadFileData(data);
    return image;
}

Texture2D LoadBackgroundTexture(const char *fileName)
{
    int width = GetScreenWidth();
    int height = GetScreenHeight();
    for (int monitor = 0; monitor < GetMonitorCount(); monitor++) {
        width = std::max(width, GetMonitorWidth(monitor));
        height = std::max(height, GetMonitorHeight(monitor));
    }
    return LoadTexturePart(fileName, width, height);
}

Texture2D LoadResizedTexture(const char *fileName, int width, int height)
{
    Image image = LoadCheckedImage(fileName);
    ImageResize(&image, width, height);
    Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);

    return texture;
}

void KeepMusicPlaying(Music music)
{
    if (IsMusicStreamPlaying(music)) return;

    ResumeMusicStream(music);
    if (!IsMusicStreamPlaying(music)) PlayMusicStream(music);
}
