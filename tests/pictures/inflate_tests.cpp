// The inflater the palette decoder reads its rows through, against zlib's own deflate:
// every kind of block zlib writes, at every level and strategy, asked for in pieces
// of every size the decoder asks, gives back exactly the bytes; and what is damaged,
// cut short or longer than it should be is refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/inflate.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Deflated(const Bytes &data, int level, int strategy)
{
    z_stream stream = {};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
    Bytes out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<unsigned char *>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

uint32_t Random(uint32_t &seed)
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
}

// Rows of a picture: flat runs, rows like the one above, a little noise
Bytes PictureRows()
{
    constexpr int STRIDE = 3841;
    Bytes rows;
    uint32_t seed = 7;
    for (int y = 0; y < 60; y++) {
        rows.push_back(0);
        for (int x = 0; x < STRIDE - 1; x++) {
            const size_t above = rows.size() >= STRIDE ? rows[rows.size() - STRIDE] : 0;
            const uint32_t roll = Random(seed) % 100;
            rows.push_back(static_cast<unsigned char>(roll < 60 && x > 0 ? rows.back() : roll < 95 ? above : roll));
        }
    }
    return rows;
}

// Short repeats two to seven bytes back, as in text
Bytes ShortRepeats()
{
    Bytes bytes;
    uint32_t seed = 11;
    while (bytes.size() < 50000) {
        const size_t back = 2 + Random(seed) % 6;
        if (bytes.size() > back && Random(seed) % 3 > 0) {
            const size_t length = 3 + Random(seed) % 40;
            for (size_t i = 0; i < length; i++) bytes.push_back(bytes[bytes.size() - back]);
        } else {
            bytes.push_back(static_cast<unsigned char>('a' + Random(seed) % 26));
        }
    }
    return bytes;
}

// More than the inflater's buffer, with matches from as far back as zlib reaches
Bytes FarRepeats()
{
    // zlib reaches back at most 32,506 bytes
    Bytes block(32500);
    uint32_t seed = 13;
    for (unsigned char &byte : block) byte = static_cast<unsigned char>(Random(seed));
    Bytes bytes;
    for (int i = 0; i < 10; i++) bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

Bytes Noise()
{
    Bytes bytes(70000);
    uint32_t seed = 17;
    for (unsigned char &byte : bytes) byte = static_cast<unsigned char>(Random(seed));
    return bytes;
}

struct Data {
    const char *name;
    Bytes (*make)();
};

const Data DATA[] = {
    {"picture_rows", PictureRows}, {"short_repeats", ShortRepeats}, {"far_repeats", FarRepeats}, {"noise", Noise}};

struct Strategy {
    const char *name;
    int value;
};

const Strategy STRATEGIES[] = {{"default", Z_DEFAULT_STRATEGY},
                               {"fixed_codes", Z_FIXED},
                               {"huffman_only", Z_HUFFMAN_ONLY},
                               {"runs", Z_RLE},
                               {"filtered", Z_FILTERED}};

// Inflates in pieces of the given size; the bytes, or fewer where it stopped
Bytes Inflated(const Bytes &stream, int piece, bool *ended)
{
    auto inflater = std::make_unique<Inflater>();
    Bytes out;
    *ended = false;
    if (!InflateStart(*inflater, stream.data(), static_cast<int64_t>(stream.size()))) return out;
    Bytes buffer(piece);
    while (InflateNext(*inflater, buffer.data(), piece)) out.insert(out.end(), buffer.begin(), buffer.end());
    return out;
}

// Inflates exactly size bytes, then asks whether the stream ends there
bool TakesExactly(const Bytes &stream, size_t size)
{
    auto inflater = std::make_unique<Inflater>();
    if (!InflateStart(*inflater, stream.data(), static_cast<int64_t>(stream.size()))) return false;
    Bytes buffer(1000);
    for (size_t done = 0; done < size;) {
        const int piece = static_cast<int>(std::min<size_t>(buffer.size(), size - done));
        if (!InflateNext(*inflater, buffer.data(), piece)) return false;
        done += static_cast<size_t>(piece);
    }
    return InflateEnded(*inflater);
}

class ZlibStream : public testing::TestWithParam<std::tuple<Data, int, Strategy>> {};

TEST_P(ZlibStream, InflatesToTheBytesAndEndsThere)
{
    const auto [data, level, strategy] = GetParam();
    const Bytes bytes = data.make();
    const Bytes stream = Deflated(bytes, level, strategy.value);
    for (const int piece : {1, 7, 3841, INFLATE_MAX_ASK}) {
        bool ended = false;
        const Bytes out = Inflated(stream, piece, &ended);
        // The last piece may be short of a whole one
        const size_t whole = bytes.size() / static_cast<size_t>(piece) * static_cast<size_t>(piece);
        ASSERT_EQ(out.size(), whole) << "in pieces of " << piece;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin())) << "in pieces of " << piece;
    }
    EXPECT_TRUE(TakesExactly(stream, bytes.size()));
    EXPECT_FALSE(TakesExactly(stream, bytes.size() - 1)) << "a byte more than was asked for, yet it ended";
    EXPECT_FALSE(TakesExactly(stream, bytes.size() + 1)) << "a byte more than the stream holds";
}

INSTANTIATE_TEST_SUITE_P(Deflate, ZlibStream,
                         testing::Combine(testing::ValuesIn(DATA), testing::Values(0, 1, 6, 9),
                                          testing::ValuesIn(STRATEGIES)),
                         [](const testing::TestParamInfo<std::tuple<Data, int, Strategy>> &info) {
                             return std::string(std::get<0>(info.param).name) + "_level" +
                                    std::to_string(std::get<1>(info.param)) + "_" + std::get<2>(info.param).name;
                         });

// A fixed-code block written bit by bit, lowest bit first, codes highest bit first
struct BitWriter {
    Bytes bytes = {0x78, 0x9c};
    int used = 8;

    void Bits(uint32_t value, int count)
    {
        for (int i = 0; i < count; i++) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            bytes.back() |= static_cast<unsigned char>(((value >> i) & 1u) << used++);
        }
    }
    void Code(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; i--) Bits((code >> i) & 1u, 1);
    }
    void Literal(int byte) { Code(0x30 + static_cast<uint32_t>(byte), 8); }
    // Lengths 3 to 10 and distances 1 to 4 only
    void Match(int length, int distance)
    {
        Code(static_cast<uint32_t>(length - 3 + 1), 7);
        Code(static_cast<uint32_t>(distance - 1), 5);
    }
    void End() { Code(0, 7); }
};

Bytes FixedBlock(int matchDistance)
{
    BitWriter writer;
    writer.Bits(1, 1);
    writer.Bits(1, 2);
    writer.Literal('a');
    writer.Literal('b');
    writer.Match(5, matchDistance);
    writer.End();
    return writer.bytes;
}

TEST(DamagedStream, IsRefused)
{
    const Bytes bytes = ShortRepeats();
    const Bytes stream = Deflated(bytes, 6, Z_DEFAULT_STRATEGY);

    // What the hand-made block gives, and the same block reaching back past its start
    EXPECT_TRUE(TakesExactly(FixedBlock(2), 7));
    EXPECT_FALSE(TakesExactly(FixedBlock(3), 7)) << "a match from before the start";

    Bytes cut(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2));
    EXPECT_FALSE(TakesExactly(cut, bytes.size())) << "cut in half";
    // zlib's check of four bytes comes after the last block, which is read whole
    cut.assign(stream.begin(), stream.end() - 5);
    EXPECT_FALSE(TakesExactly(cut, bytes.size())) << "the last block cut short";

    struct Header {
        const char *name;
        unsigned char method;
        unsigned char flags;
    };
    for (const Header &header : {Header{"a preset dictionary", 0x78, 0xbb}, Header{"another method", 0x77, 0x09},
                                 Header{"a window over 32 KiB", 0x88, 0x1c}, Header{"a broken check", 0x78, 0x9d}}) {
        Bytes changed = stream;
        changed[0] = header.method;
        changed[1] = header.flags;
        auto inflater = std::make_unique<Inflater>();
        EXPECT_FALSE(InflateStart(*inflater, changed.data(), static_cast<int64_t>(changed.size()))) << header.name;
    }

    // The reserved block type
    Bytes reserved = {0x78, 0x9c, 0x07};
    EXPECT_FALSE(TakesExactly(reserved, 1));
    // A stored block whose length and its complement disagree
    Bytes stored = {0x78, 0x9c, 0x01, 0x03, 0x00, 0xfc, 0xfe, 'a', 'b', 'c'};
    EXPECT_FALSE(TakesExactly(stored, 3));
    stored[6] = 0xff;
    EXPECT_TRUE(TakesExactly(stored, 3));
}

} // namespace
