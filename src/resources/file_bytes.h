/*******************************************************************************************
 *
 *   Halvora - reading a file's bytes with every read held inside them
 *
 *   The checks in front of raylib's decoders read headers that may be cut short or
 *   made up. Each read here first asks whether its bytes lie inside the file; one that
 *   would leave it reads nothing, answers 0 and marks the bytes, and the mark stays.
 *   A check may then read on as the decoder would and look at the mark once.
 *
 ********************************************************************************************/

#pragma once

#include <cstdint>
#include <cstring>

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
// A file's bytes; inside stays true while every read asked for lay inside them.
struct FileBytes {
    const unsigned char *data = nullptr;
    int64_t size = 0;
    bool inside = true;
};

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
// Holds a read of the bytes from at to at + length to the file without reading
// them: false, with the mark set for good, when they leave it or a read before did.
inline bool HoldInside(FileBytes &bytes, int64_t at, int64_t length)
{
    if (bytes.data == nullptr || at < 0 || length < 0 || at > bytes.size - length) bytes.inside = false;
    return bytes.inside;
}

inline uint32_t Byte(FileBytes &bytes, int64_t at)
{
    return HoldInside(bytes, at, 1) ? bytes.data[at] : 0;
}

// Whether the bytes at at are these, as for a signature or a chunk's tag
inline bool BytesAre(FileBytes &bytes, int64_t at, const char *expected, int64_t length)
{
    return HoldInside(bytes, at, length) && std::memcmp(bytes.data + at, expected, static_cast<size_t>(length)) == 0;
}

// Big-endian numbers: TrueType
inline uint32_t BigU16(FileBytes &bytes, int64_t at)
{
    return HoldInside(bytes, at, 2) ? uint32_t(bytes.data[at]) << 8 | bytes.data[at + 1] : 0;
}

inline int32_t BigS16(FileBytes &bytes, int64_t at)
{
    return static_cast<int16_t>(BigU16(bytes, at));
}

inline uint32_t BigU32(FileBytes &bytes, int64_t at)
{
    return BigU16(bytes, at) << 16 | BigU16(bytes, at + 2);
}

// Little-endian numbers: WAV
inline uint32_t LittleU16(FileBytes &bytes, int64_t at)
{
    return HoldInside(bytes, at, 2) ? bytes.data[at] | uint32_t(bytes.data[at + 1]) << 8 : 0;
}

inline uint32_t LittleU32(FileBytes &bytes, int64_t at)
{
    return LittleU16(bytes, at) | LittleU16(bytes, at + 2) << 16;
}

inline uint64_t LittleU64(FileBytes &bytes, int64_t at)
{
    return LittleU32(bytes, at) | uint64_t(LittleU32(bytes, at + 4)) << 32;
}
