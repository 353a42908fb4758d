/*******************************************************************************************
 *
 *   Halvora - a zlib stream inflated a little at a time
 *
 *   The bytes come out in order, as many as are asked for at a time, through a buffer
 *   of 128 KiB that keeps the last 32 KiB a match may reach back to, so nothing the size
 *   of the whole output is ever held: a 3840 x 2160 palette picture's 8.3 MB of rows
 *   pass through in rows of 3841 bytes.
 *   Strict: anything a decoder could read more than one way, or that zlib itself would
 *   not write, is an error, and the caller leaves the stream to another decoder.
 *
 ********************************************************************************************/

#pragma once

#include <cstdint>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// Codes up to this many bits are looked up at once, longer ones counted out bit by bit
inline constexpr int INFLATE_FAST_BITS = 9;
inline constexpr int INFLATE_MAX_BITS = 15;
inline constexpr int INFLATE_LITERAL_CODES = 288;
inline constexpr int INFLATE_DISTANCE_CODES = 32;
// The farthest a match reaches back, and the buffer the output is decoded into: when
// it is full, all but the last reach and what is not handed out yet moves to its start
inline constexpr int INFLATE_REACH = 1 << 15;
inline constexpr int INFLATE_BUFFER = 1 << 17;
// The most one asking may take at once: a row of the widest picture the game reads
inline constexpr int INFLATE_MAX_ASK = 1 << 14;

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
// A canonical Huffman code: how many codes of each length, the symbols in code order,
// and every code of INFLATE_FAST_BITS or fewer looked up directly
struct HuffmanCode {
    uint16_t counts[INFLATE_MAX_BITS + 1];
    uint16_t symbols[INFLATE_LITERAL_CODES];
    // symbol << 4 | length, or 0 where the code is longer or unused
    uint16_t fast[1 << INFLATE_FAST_BITS];
};

enum InflateBlock { INFLATE_BLOCK_HEADER, INFLATE_STORED, INFLATE_CODED, INFLATE_ENDED, INFLATE_FAILED };

struct Inflater {
    const unsigned char *in;
    int64_t inSize;
    int64_t inAt;
    uint64_t bits; // read ahead, lowest first
    int bitCount;
    InflateBlock block;
    bool lastBlock;
    int64_t storedLeft;
    HuffmanCode literals;
    HuffmanCode distances;
    // Decoded up to writeAt, handed out up to readAt
    int writeAt;
    int readAt;
    unsigned char buffer[INFLATE_BUFFER];
};

//----------------------------------------------------------------------------------
// Module Functions Declaration
//----------------------------------------------------------------------------------
// Starts on a zlib stream: false for a header that is not plain deflate (a preset
// dictionary, another method, a window over 32 KiB or a broken check)
bool InflateStart(Inflater &inflater, const unsigned char *in, int64_t inSize);

// The next count bytes of output (at most INFLATE_MAX_ASK) into out; false when the
// stream ends before them or is damaged
bool InflateNext(Inflater &inflater, unsigned char *out, int count);

// Whether the stream ends here, its last block closed with no byte more to give
bool InflateEnded(Inflater &inflater);
