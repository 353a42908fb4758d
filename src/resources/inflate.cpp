/*******************************************************************************************
 *
 *   Halvora - a zlib stream inflated a little at a time (RFC 1950 and 1951)
 *
 ********************************************************************************************/

#include "resources/inflate.h"

#include <algorithm>
#include <cstring>
#include <iterator>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// The longest match: room for one is kept free at the end of the buffer
static constexpr int MAX_MATCH = 258;
// The zlib header: deflate, a window of at most 32 KiB, no preset dictionary
static constexpr int ZLIB_METHOD_DEFLATE = 8;
static constexpr int ZLIB_MAX_WINDOW_BITS = 7;
static constexpr int ZLIB_PRESET_DICTIONARY = 0x20;
static constexpr int ZLIB_CHECK = 31;

static constexpr int END_OF_BLOCK = 256;
static constexpr int FIRST_LENGTH = 257;
static constexpr int LENGTH_CODES = 29;
static constexpr int DISTANCE_CODES = 30;
static constexpr int CODE_LENGTH_CODES = 19;
// Longest zlib writes: 286 literal and length codes, 30 distance codes
static constexpr int MAX_LITERAL_CODES = 286;

static constexpr uint16_t LENGTH_BASE[LENGTH_CODES] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
static constexpr uint8_t LENGTH_EXTRA[LENGTH_CODES] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
static constexpr uint16_t DISTANCE_BASE[DISTANCE_CODES] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
static constexpr uint8_t DISTANCE_EXTRA[DISTANCE_CODES] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the code lengths' own code lengths
static constexpr uint8_t CODE_LENGTH_ORDER[CODE_LENGTH_CODES] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                 11, 4,  12, 3, 13, 2, 14, 1, 15};

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
static void Fail(Inflater &inflater)
{
    inflater.block = INFLATE_FAILED;
}

// At least count bits read ahead, or false at the end of the input
static bool HaveBits(Inflater &inflater, int count)
{
    while (inflater.bitCount < count) {
        if (inflater.inAt >= inflater.inSize) return false;
        inflater.bits |= static_cast<uint64_t>(inflater.in[inflater.inAt++]) << inflater.bitCount;
        inflater.bitCount += 8;
    }
    return true;
}

static void DropBits(Inflater &inflater, int count)
{
    inflater.bits >>= count;
    inflater.bitCount -= count;
}

// The next count bits as a number, lowest first; -1 past the end of the input
static int ReadBits(Inflater &inflater, int count)
{
    if (!HaveBits(inflater, count)) return -1;
    const int value = static_cast<int>(inflater.bits & ((1u << count) - 1));
    DropBits(inflater, count);
    return value;
}

// Reads ahead as far as the input allows, up to count bits
static void ReadAhead(Inflater &inflater, int count)
{
    while (inflater.bitCount < count && inflater.inAt < inflater.inSize) {
        inflater.bits |= static_cast<uint64_t>(inflater.in[inflater.inAt++]) << inflater.bitCount;
        inflater.bitCount += 8;
    }
}

static uint32_t Reversed(uint32_t code, int length)
{
    uint32_t reversed = 0;
    for (int i = 0; i < length; i++) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    return reversed;
}

// The canonical code for these lengths; false when more codes are given than the
// lengths have room for. A code with room to spare is kept: its unused codes fail
// when they are read.
static bool BuildCode(HuffmanCode &code, const uint8_t *lengths, int symbolCount)
{
    std::fill(std::begin(code.counts), std::end(code.counts), 0);
    std::fill(std::begin(code.fast), std::end(code.fast), 0);
    for (int symbol = 0; symbol < symbolCount; symbol++) code.counts[lengths[symbol]]++;
    code.counts[0] = 0;
    int left = 1;
    for (int length = 1; length <= INFLATE_MAX_BITS; length++) {
        left = left * 2 - code.counts[length];
        if (left < 0) return false;
    }

    uint16_t offsets[INFLATE_MAX_BITS + 2] = {};
    for (int length = 1; length <= INFLATE_MAX_BITS; length++)
        offsets[length + 1] = static_cast<uint16_t>(offsets[length] + code.counts[length]);
    uint32_t next[INFLATE_MAX_BITS + 1] = {};
    uint32_t first = 0;
    for (int length = 1; length <= INFLATE_MAX_BITS; length++) {
        first = (first + code.counts[length - 1]) << 1;
        next[length] = first;
    }
    for (int symbol = 0; symbol < symbolCount; symbol++) {
        const int length = lengths[symbol];
        if (length == 0) continue;
        code.symbols[offsets[length]++] = static_cast<uint16_t>(symbol);
        const uint32_t bits = next[length]++;
        if (length > INFLATE_FAST_BITS) continue;
        // The stream gives a code's first bit first: look it up by its bits reversed,
        // whatever the bits after it
        const uint32_t reversed = Reversed(bits, length);
        for (uint32_t rest = reversed; rest < (1u << INFLATE_FAST_BITS); rest += 1u << length)
            code.fast[rest] = static_cast<uint16_t>(symbol << 4 | length);
    }
    return true;
}

// The next symbol of a code, or -1 for an unused code or the end of the input
static int ReadSymbol(Inflater &inflater, const HuffmanCode &code)
{
    ReadAhead(inflater, INFLATE_FAST_BITS);
    const uint16_t entry = code.fast[inflater.bits & ((1u << INFLATE_FAST_BITS) - 1)];
    if (entry != 0 && (entry & 15) <= inflater.bitCount) {
        DropBits(inflater, entry & 15);
        return entry >> 4;
    }
    // Counted out one bit at a time, as the canonical code lays the codes out
    int codeBits = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length <= INFLATE_MAX_BITS; length++) {
        const int bit = ReadBits(inflater, 1);
        if (bit < 0) return -1;
        codeBits |= bit;
        const int count = code.counts[length];
        if (codeBits - first < count) return code.symbols[index + codeBits - first];
        index += count;
        first = (first + count) << 1;
        codeBits <<= 1;
    }
    return -1;
}

static void BuildFixedCodes(Inflater &inflater)
{
    uint8_t lengths[INFLATE_LITERAL_CODES];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + INFLATE_LITERAL_CODES, 8);
    BuildCode(inflater.literals, lengths, INFLATE_LITERAL_CODES);
    std::fill(lengths, lengths + INFLATE_DISTANCE_CODES, 5);
    BuildCode(inflater.distances, lengths, INFLATE_DISTANCE_CODES);
}

static bool ReadDynamicCodes(Inflater &inflater)
{
    const int literalCount = ReadBits(inflater, 5);
    const int distanceCount = ReadBits(inflater, 5);
    const int lengthCount = ReadBits(inflater, 4);
    if (literalCount < 0 || distanceCount < 0 || lengthCount < 0) return false;
    if (literalCount + FIRST_LENGTH > MAX_LITERAL_CODES || distanceCount + 1 > DISTANCE_CODES) return false;

    uint8_t lengthLengths[CODE_LENGTH_CODES] = {};
    for (int i = 0; i < lengthCount + 4; i++) {
        const int length = ReadBits(inflater, 3);
        if (length < 0) return false;
        lengthLengths[CODE_LENGTH_ORDER[i]] = static_cast<uint8_t>(length);
    }
    HuffmanCode &lengthCode = inflater.distances;
    if (!BuildCode(lengthCode, lengthLengths, CODE_LENGTH_CODES)) return false;

    const int total = literalCount + FIRST_LENGTH + distanceCount + 1;
    uint8_t lengths[MAX_LITERAL_CODES + DISTANCE_CODES] = {};
    for (int at = 0; at < total;) {
        const int symbol = ReadSymbol(inflater, lengthCode);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths[at++] = static_cast<uint8_t>(symbol);
            continue;
        }
        // 16 repeats the last length 3 to 6 times, 17 and 18 give 3 to 10 and 11 to 138 zeros
        if (symbol == 16 && at == 0) return false;
        const uint8_t value = symbol == 16 ? lengths[at - 1] : 0;
        const int extra = ReadBits(inflater, symbol == 16 ? 2 : symbol == 17 ? 3 : 7);
        if (extra < 0) return false;
        const int repeat = extra + (symbol == 18 ? 11 : 3);
        if (at + repeat > total) return false;
        std::fill(lengths + at, lengths + at + repeat, value);
        at += repeat;
    }
    // A block must be able to end
    if (lengths[END_OF_BLOCK] == 0) return false;
    return BuildCode(inflater.literals, lengths, literalCount + FIRST_LENGTH) &&
           BuildCode(inflater.distances, lengths + literalCount + FIRST_LENGTH, distanceCount + 1);
}

static void ReadBlockHeader(Inflater &inflater)
{
    const int last = ReadBits(inflater, 1);
    const int type = ReadBits(inflater, 2);
    if (last < 0 || type < 0) return Fail(inflater);
    inflater.lastBlock = last == 1;
    if (type == 0) {
        // Stored: from the next whole byte, its length and the length's complement
        DropBits(inflater, inflater.bitCount % 8);
        const int length = ReadBits(inflater, 16);
        const int complement = ReadBits(inflater, 16);
        if (length < 0 || complement < 0 || (length ^ 0xffff) != complement) return Fail(inflater);
        inflater.storedLeft = length;
        inflater.block = INFLATE_STORED;
    } else if (type == 1) {
        BuildFixedCodes(inflater);
        inflater.block = INFLATE_CODED;
    } else if (type == 2) {
        if (!ReadDynamicCodes(inflater)) return Fail(inflater);
        inflater.block = INFLATE_CODED;
    } else {
        Fail(inflater);
    }
}

// Copies a match of length bytes from distance back; the bytes repeat every distance
static void CopyMatch(unsigned char *to, int distance, int length)
{
    const unsigned char *from = to - distance;
    if (distance >= length) {
        std::memcpy(to, from, static_cast<size_t>(length));
    } else if (distance == 1) {
        // A run of one byte: the common case in a picture's rows
        std::memset(to, *from, static_cast<size_t>(length));
    } else {
        std::memcpy(to, from, static_cast<size_t>(distance));
        for (int copied = distance; copied < length;) {
            // From the furthest whole repeat back, twice as much each time
            const int back = copied / distance * distance;
            const int count = std::min(back, length - copied);
            std::memcpy(to + copied, to + copied - back, static_cast<size_t>(count));
            copied += count;
        }
    }
}

// Decodes until wanted bytes wait to be handed out, the buffer has no room for a
// match, or the block ends
static void ReadCoded(Inflater &inflater, int wanted)
{
    while (inflater.writeAt - inflater.readAt < wanted && inflater.writeAt + MAX_MATCH <= INFLATE_BUFFER) {
        const int symbol = ReadSymbol(inflater, inflater.literals);
        if (symbol < 0) return Fail(inflater);
        if (symbol < END_OF_BLOCK) {
            inflater.buffer[inflater.writeAt++] = static_cast<unsigned char>(symbol);
            continue;
        }
        if (symbol == END_OF_BLOCK) {
            inflater.block = inflater.lastBlock ? INFLATE_ENDED : INFLATE_BLOCK_HEADER;
            return;
        }
        const int lengthCode = symbol - FIRST_LENGTH;
        if (lengthCode >= LENGTH_CODES) return Fail(inflater);
        const int lengthExtra = ReadBits(inflater, LENGTH_EXTRA[lengthCode]);
        const int distanceCode = ReadSymbol(inflater, inflater.distances);
        if (lengthExtra < 0 || distanceCode < 0 || distanceCode >= DISTANCE_CODES) return Fail(inflater);
        const int distanceExtra = ReadBits(inflater, DISTANCE_EXTRA[distanceCode]);
        const int distance = DISTANCE_BASE[distanceCode] + distanceExtra;
        // Nothing before the start of the output to match: the buffer holds all of it
        // until it first moves, and the whole reach after
        if (distanceExtra < 0 || distance > inflater.writeAt) return Fail(inflater);
        const int length = LENGTH_BASE[lengthCode] + lengthExtra;
        CopyMatch(inflater.buffer + inflater.writeAt, distance, length);
        inflater.writeAt += length;
    }
}

static void ReadStored(Inflater &inflater, int wanted)
{
    while (inflater.storedLeft > 0 && inflater.writeAt - inflater.readAt < wanted &&
           inflater.writeAt < INFLATE_BUFFER) {
        const int byte = ReadBits(inflater, 8);
        if (byte < 0) return Fail(inflater);
        inflater.buffer[inflater.writeAt++] = static_cast<unsigned char>(byte);
        inflater.storedLeft--;
    }
    if (inflater.storedLeft == 0) inflater.block = inflater.lastBlock ? INFLATE_ENDED : INFLATE_BLOCK_HEADER;
}

// Makes room at the end of the buffer: keeps the reach and what is not handed out yet
static void MakeRoom(Inflater &inflater)
{
    if (inflater.writeAt + MAX_MATCH <= INFLATE_BUFFER) return;
    const int keepFrom = std::min(inflater.readAt, inflater.writeAt - INFLATE_REACH);
    std::memmove(inflater.buffer, inflater.buffer + keepFrom, static_cast<size_t>(inflater.writeAt - keepFrom));
    inflater.writeAt -= keepFrom;
    inflater.readAt -= keepFrom;
}

// Decodes until wanted bytes wait to be handed out; false at the end or a fault first
static bool Decode(Inflater &inflater, int wanted)
{
    while (inflater.writeAt - inflater.readAt < wanted) {
        MakeRoom(inflater);
        switch (inflater.block) {
        case INFLATE_BLOCK_HEADER: ReadBlockHeader(inflater); break;
        case INFLATE_STORED: ReadStored(inflater, wanted); break;
        case INFLATE_CODED: ReadCoded(inflater, wanted); break;
        case INFLATE_ENDED:
        case INFLATE_FAILED: return false;
        }
    }
    return true;
}

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
bool InflateStart(Inflater &inflater, const unsigned char *in, int64_t inSize)
{
    inflater.in = in;
    inflater.inSize = inSize;
    inflater.inAt = 0;
    inflater.bits = 0;
    inflater.bitCount = 0;
    inflater.block = INFLATE_BLOCK_HEADER;
    inflater.lastBlock = false;
    inflater.storedLeft = 0;
    inflater.writeAt = 0;
    inflater.readAt = 0;
    const int method = ReadBits(inflater, 8);
    const int flags = ReadBits(inflater, 8);
    if (method < 0 || flags < 0 || (method & 15) != ZLIB_METHOD_DEFLATE || (method >> 4) > ZLIB_MAX_WINDOW_BITS ||
        (flags & ZLIB_PRESET_DICTIONARY) != 0 || (method * 256 + flags) % ZLIB_CHECK != 0) {
        Fail(inflater);
        return false;
    }
    return true;
}

bool InflateNext(Inflater &inflater, unsigned char *out, int count)
{
    if (count > INFLATE_MAX_ASK || !Decode(inflater, count)) return false;
    std::memcpy(out, inflater.buffer + inflater.readAt, static_cast<size_t>(count));
    inflater.readAt += count;
    return true;
}

bool InflateEnded(Inflater &inflater)
{
    // Blocks that give nothing may still stand between the last byte and the end; a
    // byte more is one too many
    return inflater.writeAt == inflater.readAt && !Decode(inflater, 1) && inflater.block == INFLATE_ENDED &&
           inflater.writeAt == inflater.readAt;
}
