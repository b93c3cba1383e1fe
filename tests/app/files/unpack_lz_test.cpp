#include "app/files/unpack_lz.h"
#include "contentkit/lz_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A header with U, no flags, and the always-present field.
Bytes Header(uint32_t unpacked) {
    Bytes out;
    contentkit::PutVarint(out, unpacked);
    contentkit::PutVarint(out, 0);
    contentkit::PutVarint(out, 0);
    return out;
}

// Unpacks into a destination of `capacity` bytes filled with 0xEE; returns the status and the destination.
UnpackStatus Unpack(const Bytes& stream, std::size_t capacity, Bytes& destination) {
    destination.assign(capacity, 0xEE);
    return UnpackStream(stream, destination);
}

Bytes Literals(std::size_t n) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 7 + 1);
    return out;
}

TEST(UnpackLz, DecodesHandMadeStreams) {
    const Bytes two_hundred = Literals(200);
    struct Case {
        const char* what;
        Bytes stream;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"token 0x00: literal count varint, then match count varint",
         Cat({Header(20), {0x00, 17 << 1 | 1, 1 << 1 | 1}, Str("abcdefghijklmnopq"), {0x21}}),
         Str("abcdefghijklmnopqqqq")},
        {"match byte 0x01: distance 1, length in a varint", Cat({Header(21), {0x11, 'x', 0x01, 19 << 1 | 1}}),
         Bytes(21, 'x')},
        {"match byte 0xF3: distance 2, length 16", Cat({Header(18), {0x12, 'a', 'b', 0xF3}}),
         Str("ababababababababab")},
        {"last sequence ends on its literals", Cat({Header(8), {0x13}, Str("abc"), {0x21, 0x12}, Str("de")}),
         Str("abccccde")},
        {"distance varint continued from the nibble: 0x2, 0x01 is distance 129",
         Cat({Header(204), {0x10, 0x02, 0x91}, two_hundred, {0x32, 0x01}}),
         Cat({two_hundred, Bytes(two_hundred.begin() + 71, two_hundred.begin() + 75)})},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_EQ(Unpack(c.stream, c.expected.size(), out), UnpackStatus::kOk) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(UnpackLz, EmptyStreamWritesNothing) {
    Bytes out;
    uint32_t unpacked = 99;
    out.assign(4, 0xEE);
    EXPECT_EQ(UnpackStream(Bytes{0x01}, out, &unpacked), UnpackStatus::kOk);
    EXPECT_EQ(unpacked, 0u);
    EXPECT_EQ(out, Bytes(4, 0xEE));
}

TEST(UnpackLz, CutsAMatchAtTheUnpackedSizeAndWritesNothingBeyond) {
    Bytes out;
    EXPECT_EQ(Unpack(Cat({Header(5), {0x11, 'z', 0xF1}}), 32, out), UnpackStatus::kOk);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 5), Str("zzzzz"));
    EXPECT_EQ(Bytes(out.begin() + 5, out.end()), Bytes(27, 0xEE));
}

TEST(UnpackLz, SkipsTheOptionalHeaderFieldOnlyWhenPresent) {
    struct Case {
        uint32_t unpacked;
        uint32_t params;
        bool optionalPresent;
    };
    // Window exponent 0: 256 bytes. The field is there when bit 6 is set and U exceeds the window or
    // (P & 0x21) != 1.
    const Case cases[] = {{10, 0x00, false}, {10, 0x40, true}, {10, 0x41, false}, {300, 0x41, true},
                          {10, 0x61, true}};
    for (const Case& c : cases) {
        Bytes header;
        contentkit::PutVarint(header, c.unpacked);
        contentkit::PutVarint(header, c.params);
        if (c.optionalPresent) contentkit::PutVarint(header, 5);
        contentkit::PutVarint(header, 0);
        const std::size_t bodyAt = header.size();
        header.push_back(0x77);  // first body byte
        PackedHeader parsed;
        ASSERT_EQ(ReadPackedHeader(header, parsed), UnpackStatus::kOk);
        EXPECT_EQ(parsed.unpackedSize, c.unpacked);
        EXPECT_EQ(parsed.bodyOffset, bodyAt) << "P=" << c.params << " U=" << c.unpacked;
    }
}

TEST(UnpackLz, RefusesMalformedStreams) {
    struct Case {
        const char* what;
        Bytes stream;
        std::size_t capacity;
        UnpackStatus expected;
    };
    const std::vector<Case> cases = {
        {"match reaching before the output start", Cat({Header(4), {0x11, 'a', 0x33}}), 4,
         UnpackStatus::kDistanceBeforeStart},
        {"unpacked size beyond the destination", Cat({Header(10), {0x1A}, Literals(10)}), 9, UnpackStatus::kTooLarge},
        {"literals cut short", Cat({Header(5), {0x15}, Str("abc")}), 5, UnpackStatus::kTruncated},
        {"stream ends before U bytes", Cat({Header(10), {0x13}, Str("abc"), {0x21}}), 10, UnpackStatus::kTruncated},
        {"stream ends in a distance varint", Cat({Header(10), {0x11, 'a', 0x02}}), 10, UnpackStatus::kTruncated},
        {"stream ends in the header", Bytes{20 << 1 | 1}, 20, UnpackStatus::kTruncated},
        {"literal count 0", Cat({Header(4), {0x10, 0x01, 'a'}}), 4, UnpackStatus::kZeroCount},
        {"match count 0", Cat({Header(4), {0x01, 0x01, 'a'}}), 4, UnpackStatus::kZeroCount},
        {"literal run passing U", Cat({Header(2), {0x13}, Str("abc")}), 8, UnpackStatus::kLiteralOverrun},
        {"number beyond 32 bits", Cat({Header(4), {0x00, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x01}}), 4,
         UnpackStatus::kNumberTooLarge},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_EQ(Unpack(c.stream, c.capacity, out), c.expected) << c.what;
    }
}

// Deterministic data of several kinds, each exercising other parts of the encoder.
std::vector<std::pair<std::string, Bytes>> Samples() {
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 214013 + 2531011;
        return (seed >> 16) & 0x7FFF;
    };
    std::vector<std::pair<std::string, Bytes>> samples;
    samples.push_back({"one byte", {42}});
    samples.push_back({"short", Str("abcab")});
    Bytes noise(5000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(next());
    samples.push_back({"noise", noise});
    static const char* words[] = {"the ", "unit ", "moves ", "to ", "a ", "squad ", "of ", "robots ", "attack ",
                                  "enemy ", "phase ", "map\n", "pilot ", "will ", "and "};
    Bytes text;
    while (text.size() < 200000) {
        const std::string w = words[next() % 15];
        text.insert(text.end(), w.begin(), w.end());
    }
    samples.push_back({"text", text});
    samples.push_back({"zeros", Bytes(70000, 0)});
    Bytes periods;
    for (int period : {3, 8, 9, 200}) {
        Bytes unit(static_cast<std::size_t>(period));
        for (uint8_t& b : unit) b = static_cast<uint8_t>(next());
        for (int i = 0; i < 50; ++i) periods.insert(periods.end(), unit.begin(), unit.end());
    }
    samples.push_back({"periods 3, 8, 9 and 200", periods});
    // Shuffled 8-byte pieces of one block: long groups of back-to-back matches with no literal between them.
    Bytes block(256);
    for (uint8_t& b : block) b = static_cast<uint8_t>(next());
    Bytes pieces = block;
    for (int i = 0; i < 4000; ++i) {
        const std::size_t at = (next() % 32) * 8;
        pieces.insert(pieces.end(), block.begin() + static_cast<std::ptrdiff_t>(at),
                      block.begin() + static_cast<std::ptrdiff_t>(at + 8));
    }
    samples.push_back({"shuffled pieces", pieces});
    // Repeats at a distance needing two varint bytes.
    Bytes far(100000);
    for (uint8_t& b : far) b = static_cast<uint8_t>(next());
    far.insert(far.end(), far.begin() + 10, far.begin() + 5000);
    samples.push_back({"far repeat", far});
    return samples;
}

TEST(UnpackLz, ReadsBackWhatTheEncoderWrites) {
    for (const auto& [what, data] : Samples()) {
        const Bytes packed = contentkit::PackLz(data);
        Bytes out;
        uint32_t unpacked = 0;
        out.assign(data.size() + 3, 0xEE);
        ASSERT_EQ(UnpackStream(packed, out, &unpacked), UnpackStatus::kOk) << what;
        EXPECT_EQ(unpacked, data.size()) << what;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin())) << what;
        if (what == "far repeat") {
            EXPECT_LT(packed.size(), 100000u + 500u) << what;  // the 4990-byte repeat became a match
        } else if (what != "noise" && data.size() > 100) {
            EXPECT_LT(packed.size(), data.size() / 2) << what;
        }
    }
    Bytes out;
    EXPECT_EQ(Unpack(contentkit::PackLz({}), 0, out), UnpackStatus::kOk);
}

}  // namespace
