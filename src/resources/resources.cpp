/*******************************************************************************************
 *
 *   Halvora - loading helpers shared by every screen
 *
 ********************************************************************************************/

#include "resources/resources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// Code points 32 to 281: enough for the Estonian letters ä, õ and ü.
static constexpr int SCREEN_FONT_GLYPHS = 250;
// A few seconds of audio: enough to hold a first decodable frame after any header
static constexpr int MUSIC_PROBE_BYTES = 64 * 1024;
static constexpr uint32_t WAVE_MAX_CHANNELS = 8;
// Sample rates real sounds have: from 4 kHz, below the oldest rates in use (5,512 Hz,
// telephones' 8 kHz), up to 384 kHz, the highest studio rate and the highest rate the
// audio library opens a device at. A header claiming 5 Hz asks raylib to stretch the
// sound 8,820 times over when it converts it to the device's rate.
static constexpr uint32_t WAVE_MIN_SAMPLE_RATE = 4000;
static constexpr uint32_t WAVE_MAX_SAMPLE_RATE = 384000;
// raylib converts a sound to the device's rate and stereo 32-bit float in one buffer
// whose byte size it works out in 32 bits: the converted sound must fit, at the
// highest rate a device may run at.
static constexpr int64_t WAVE_CONVERTED_FRAME_BYTES = 2 * 4;
static constexpr int64_t WAVE_MAX_CONVERTED_BYTES = UINT32_MAX;
static constexpr uint32_t PICTURE_MAX_SIDE = 4096;

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
// Little-endian reads; the caller has made sure the bytes are there.
static uint32_t ReadU16(const unsigned char *at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

static uint32_t ReadU32(const unsigned char *at)
{
    return ReadU16(at) | ReadU16(at + 2) << 16;
}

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
static bool FloatSamplesAreNumbers(const unsigned char *samples, int64_t size, uint32_t bits)
{
    const int64_t bytes = bits / 8;
    for (int64_t at = 0; at + bytes <= size; at += bytes) {
        const uint64_t low = ReadU32(samples + at);
        const uint64_t value = bytes == 4 ? low : low | uint64_t(ReadU32(samples + at + 4)) << 32;
        const bool nan =
            bytes == 4 ? (value & 0x7fffffff) > 0x7f800000 : (value & 0x7fffffffffffffff) > 0x7ff0000000000000;
        if (nan) return false;
    }
    return true;
}

static uint32_t ReadBigU32(const unsigned char *at)
{
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 |
           static_cast<uint32_t>(at[3]);
}

// The picture's header, read from the file before raylib decodes it
static bool PictureFileSane(const char *fileName)
{
    int dataSize = 0;
    unsigned char *data = LoadFileData(fileName, &dataSize);
    const bool sane = PictureDataSane(data, dataSize);
    UnloadFileData(data);
    return sane;
}

// The audio of an MP3 starts after its ID3v2 tag, whose size is given in 7-bit bytes
static int AudioStart(const unsigned char *data, int dataSize)
{
    if (dataSize < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
    const int64_t tag = 10 + (int64_t(data[6] & 0x7f) << 21 | int64_t(data[7] & 0x7f) << 14 |
                              int64_t(data[8] & 0x7f) << 7 | int64_t(data[9] & 0x7f));
    return tag < dataSize ? static_cast<int>(tag) : dataSize;
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
Font LoadScreenFont(const char *fileName, int fontSize)
{
    // The bytes are read once: the ones checked are the ones raylib loads
    int dataSize = 0;
    unsigned char *data = LoadFileData(fileName, &dataSize);
    Font font = {};
    if (FontDataReadable(data, dataSize, fontSize, SCREEN_FONT_GLYPHS)) {
        font = LoadFontFromMemory(".ttf", data, dataSize, fontSize, nullptr, SCREEN_FONT_GLYPHS);
    }
    UnloadFileData(data);

    // A missing or damaged file leaves an empty font; raylib 6 would draw its text with
    // the default font anyway, but its base size would be 0, and our sizes come from it
    if (font.texture.id == 0) font = GetFontDefault();

    return font;
}

bool WaveDataPlayable(const unsigned char *data, int dataSize)
{
    if (data == nullptr || dataSize < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;

    // The chunks in order: the format first, then the samples
    uint32_t blockAlign = 0;
    uint32_t rate = 0;
    uint32_t floatBits = 0;
    int64_t at = 12;
    while (at + 8 <= dataSize) {
        const unsigned char *chunk = data + at;
        const int64_t size = ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || at + 8 + size > dataSize) return false;
            uint32_t format = ReadU16(chunk + 8);
            const uint32_t channels = ReadU16(chunk + 10);
            const uint32_t sampleRate = ReadU32(chunk + 12);
            const uint32_t align = ReadU16(chunk + 20);
            const uint32_t bits = ReadU16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first two bytes
            if (format == 0xfffe) format = size >= 40 ? ReadU16(chunk + 8 + 24) : 0;
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floats = format == 3 && (bits == 32 || bits == 64);
            if (!(pcm || floats) || channels == 0 || channels > WAVE_MAX_CHANNELS ||
                sampleRate < WAVE_MIN_SAMPLE_RATE || sampleRate > WAVE_MAX_SAMPLE_RATE || align != channels * bits / 8)
                return false;
            blockAlign = align;
            rate = sampleRate;
            floatBits = floats ? bits : 0;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // At least one whole frame, and no more frames than the file holds
            if (blockAlign == 0 || size < blockAlign || at + 8 + size > dataSize) return false;
            const int64_t frames = size / blockAlign;
            const int64_t converted = (frames * WAVE_MAX_SAMPLE_RATE + rate - 1) / rate + 1;
            if (converted * WAVE_CONVERTED_FRAME_BYTES > WAVE_MAX_CONVERTED_BYTES) return false;
            return floatBits == 0 || FloatSamplesAreNumbers(chunk + 8, size, floatBits);
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

Sound LoadGameSound(const char *fileName)
{
    if (HasExtension(fileName, ".wav")) {
        int dataSize = 0;
        unsigned char *data = LoadFileData(fileName, &dataSize);
        const bool playable = WaveDataPlayable(data, dataSize);
        UnloadFileData(data);
        if (!playable) return Sound{};
    }

    Sound sound = LoadSound(fileName);
    if (sound.frameCount == 0) {
        UnloadSound(sound);
        sound = Sound{};
    }
    return sound;
}

Music LoadGameMusic(const char *fileName)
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

    Music music = LoadMusicStream(fileName);
    if (music.frameCount == 0) {
        UnloadMusicStream(music);
        music = Music{};
    }
    return music;
}

bool PictureDataSane(const unsigned char *data, int dataSize)
{
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the IHDR chunk of 13 bytes with the width and the height
    if (data == nullptr || dataSize < 33 || std::memcmp(data, SIGNATURE, 8) != 0 || ReadBigU32(data + 8) != 13 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t width = ReadBigU32(data + 16);
    const uint32_t height = ReadBigU32(data + 20);
    return width > 0 && height > 0 && width <= PICTURE_MAX_SIDE && height <= PICTURE_MAX_SIDE;
}

Image LoadGameImage(const char *fileName)
{
    return PictureFileSane(fileName) ? LoadImage(fileName) : Image{};
}

Texture2D LoadGameTexture(const char *fileName)
{
    return PictureFileSane(fileName) ? LoadTexture(fileName) : Texture2D{};
}

Texture2D LoadResizedTexture(const char *fileName, int width, int height)
{
    Image image = LoadGameImage(fileName);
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
