#include "app/files/unpack_lz.h"
#include "contentkit/lz_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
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

// A decode in pieces gathered: every piece must follow the one before.
class GatheredPieces final : public UnpackPieceSink {
public:
    explicit GatheredPieces(std::size_t stopAfter = SIZE_MAX) : stopAfter_(stopAfter) {}
    bool Take(uint32_t offset, std::span<const uint8_t> piece) override {
        EXPECT_EQ(offset, bytes.size());
        EXPECT_FALSE(piece.empty());
        bytes.insert(bytes.end(), piece.begin(), piece.end());
        ++pieces;
        return pieces < stopAfter_;
    }
    Bytes bytes;
    std::size_t pieces = 0;

private:
    std::size_t stopAfter_;
};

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
        // The check without a destination finds the same fault (a destination too small is none of its business).
        if (c.expected != UnpackStatus::kTooLarge) {
            EXPECT_EQ(CheckStream(c.stream), c.expected) << c.what;
        }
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
        uint32_t checked = 0;
        EXPECT_EQ(CheckStream(packed, &checked), UnpackStatus::kOk) << what;
        EXPECT_EQ(checked, data.size()) << what;
        if (what == "far repeat") {
            EXPECT_LT(packed.size(), 100000u + 500u) << what;  // the 4990-byte repeat became a match
        } else if (what != "noise" && data.size() > 100) {
            EXPECT_LT(packed.size(), data.size() / 2) << what;
        }
    }
    Bytes out;
    EXPECT_EQ(Unpack(contentkit::PackLz({}), 0, out), UnpackStatus::kOk);
}

// A decode in pieces keeps only what the farthest match reaches back to: "abcabcabc", 5000 bytes without "ab" in
// them, then the first 50 bytes again, which the encoder finds 5009 back. Its pieces are the buffer's size (the distance and the piece), then the piece size; a
// sink that stops is given nothing more.
TEST(UnpackLz, InPiecesTheBufferKeepsTheFarthestMatchDistance) {
    const Bytes text = Literals(5000);
    Bytes data = Str("abcabcabc");
    data.insert(data.end(), text.begin(), text.end());
    data.insert(data.end(), data.begin(), data.begin() + 50);
    const Bytes packed = contentkit::PackLz(data);
    PackedHeader header;
    ASSERT_EQ(ReadPackedHeader(packed, header), UnpackStatus::kOk);
    uint32_t farthest = 0;
    ASSERT_EQ(CheckLz(std::span(packed).subspan(header.bodyOffset), header.unpackedSize, &farthest), UnpackStatus::kOk);
    EXPECT_EQ(farthest, 5009u);
    GatheredPieces pieces;
    ASSERT_EQ(UnpackStreamInPieces(packed, 1000, pieces), UnpackStatus::kOk);
    EXPECT_EQ(pieces.bytes, data);
    EXPECT_EQ(pieces.pieces, 1u) << "5059 bytes fit the buffer of 5009 + 1000";
    GatheredPieces small;
    ASSERT_EQ(UnpackStreamInPieces(packed, 16, small), UnpackStatus::kOk);
    EXPECT_EQ(small.bytes, data);
    EXPECT_EQ(small.pieces, 4u) << "5025 bytes, then 16, 16 and the last 2";
    GatheredPieces stopped(2);
    ASSERT_EQ(UnpackStreamInPieces(packed, 16, stopped), UnpackStatus::kOk);
    EXPECT_EQ(stopped.bytes, Bytes(data.begin(), data.begin() + 5041));
}


// The format read the plainest way, from its description alone: one byte at a time, every check before the write it
// guards. The decoder's fast numbers and copies must give the same status and leave the same bytes behind.
UnpackStatus ReferenceUnpack(std::span<const uint8_t> body, uint32_t unpacked, std::span<uint8_t> destination) {
    if (unpacked > destination.size()) return UnpackStatus::kTooLarge;
    std::size_t in = 0;
    std::size_t out = 0;
    auto continueNumber = [&](uint32_t acc, uint32_t& value) {
        while ((acc & 1) == 0) {
            if (in == body.size()) return UnpackStatus::kTruncated;
            if ((acc >> 25) != 0) return UnpackStatus::kNumberTooLarge;
            acc = (acc << 7) | body[in++];
        }
        value = acc >> 1;
        return UnpackStatus::kOk;
    };
    auto number = [&](uint32_t& value) {
        if (in == body.size()) return UnpackStatus::kTruncated;
        return continueNumber(body[in++], value);
    };
    auto count = [&](uint32_t& value) {
        if (value != 0) return UnpackStatus::kOk;
        const UnpackStatus status = number(value);
        return status != UnpackStatus::kOk ? status : value == 0 ? UnpackStatus::kZeroCount : UnpackStatus::kOk;
    };
    UnpackStatus status = UnpackStatus::kOk;
    while (out < unpacked) {
        if (in == body.size()) return UnpackStatus::kTruncated;
        const uint8_t token = body[in++];
        uint32_t literals = token & 0xF;
        uint32_t matches = token >> 4;
        if ((status = count(literals)) != UnpackStatus::kOk || (status = count(matches)) != UnpackStatus::kOk) {
            return status;
        }
        if (literals > unpacked - out) return UnpackStatus::kLiteralOverrun;
        if (literals > body.size() - in) return UnpackStatus::kTruncated;
        for (uint32_t i = 0; i < literals; ++i) destination[out++] = body[in++];
        if (out == unpacked) break;
        for (uint32_t m = 0; m < matches; ++m) {
            if (in == body.size()) return UnpackStatus::kTruncated;
            const uint8_t matchByte = body[in++];
            uint32_t value = 0;
            if ((status = continueNumber(matchByte & 0xF, value)) != UnpackStatus::kOk) return status;
            uint32_t lengthCode = matchByte >> 4;
            if (lengthCode == 0 && (status = number(lengthCode)) != UnpackStatus::kOk) return status;
            const std::size_t distance = std::size_t{value} + 1;
            if (distance > out) return UnpackStatus::kDistanceBeforeStart;
            const std::size_t length = std::min<std::size_t>(std::size_t{lengthCode} + 1, unpacked - out);
            for (std::size_t i = 0; i < length; ++i, ++out) destination[out] = destination[out - distance];
        }
    }
    return UnpackStatus::kOk;
}

// Bodies made at random from the format's parts: nibble and varint counts, short and long literal runs, distances
// from 1 to a few thousand (some before the start), pattern lengths, numbers written with extra leading groups
// (some too long for 32 bits), zero counts; then some are cut short or have a byte changed.
class StreamMaker {
public:
    explicit StreamMaker(uint32_t seed) : random_(seed) {}

    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random_() % n); }
    bool Chance(uint32_t percent) { return Below(100) < percent; }

    // A number, now and then with up to four leading zero groups (five to eight bytes, the same value); in a noisy
    // stream now and then one with leading one bits, beyond the 32-bit accumulator.
    void Number(Bytes& out, uint32_t value) {
        if (noisy_ && Chance(3)) {
            out.insert(out.end(), 1 + Below(6), 0xFE);
            out.push_back(0x01);
            return;
        }
        for (uint32_t pad = Chance(5) ? 1 + Below(4) : 0; pad > 0; --pad) out.push_back(0x00);
        contentkit::PutVarint(out, value);
    }

    // A match distance value: the nibble alone (values 0..7) or the nibble's three bits and 1 to 5 more bytes.
    void Distance(Bytes& out, uint8_t lengthNibble, uint32_t value) {
        if (value < 8 && Chance(60)) {
            out.push_back(static_cast<uint8_t>(lengthNibble << 4 | value << 1 | 1));
            return;
        }
        uint32_t more = 1;
        while (more < 4 && (uint64_t{value} >> (3 + 7 * more)) != 0) ++more;
        if (Chance(5)) ++more;  // one redundant group: five bytes from the nibble on are still exact here
        const uint32_t top = more * 7 >= 32 ? 0 : (value >> (7 * more)) & 7;
        out.push_back(static_cast<uint8_t>(lengthNibble << 4 | top << 1));
        for (uint32_t j = more; j-- > 0;) {
            const uint32_t group = j * 7 >= 32 ? 0 : (value >> (7 * j)) & 0x7F;
            out.push_back(static_cast<uint8_t>(group << 1 | (j == 0 ? 1 : 0)));
        }
    }

    // Returns the body; `produced` is what a decoder of the whole body would write.
    Bytes Body(std::size_t& produced) {
        Bytes body;
        produced = 0;
        noisy_ = Chance(30);
        const uint32_t sequences = 1 + Below(Chance(10) ? 60 : 12);
        for (uint32_t s = 0; s < sequences; ++s) {
            const uint32_t literals = noisy_ && Chance(3) ? 0 : Chance(80) ? 1 + Below(20) : 1 + Below(300);
            const uint32_t matches = Chance(20) ? (noisy_ ? 0 : 1) : Chance(85) ? 1 + Below(6) : 1 + Below(40);
            const bool literalsInNibble = literals >= 1 && literals <= 15 && Chance(80);
            const bool matchesInNibble = matches >= 1 && matches <= 15 && Chance(80);
            body.push_back(static_cast<uint8_t>((matchesInNibble ? matches : 0) << 4 |
                                                (literalsInNibble ? literals : 0)));
            if (!literalsInNibble) Number(body, literals);
            if (!matchesInNibble) Number(body, matches);
            for (uint32_t i = 0; i < literals; ++i) body.push_back(static_cast<uint8_t>(Below(Chance(50) ? 4 : 256)));
            produced += literals;
            for (uint32_t m = 0; m < matches; ++m) {
                uint32_t distance = Chance(40) ? 1 + Below(16) : 1 + Below(Chance(90) ? 300 : 5000);
                if (produced > 0 && (!noisy_ || Chance(90))) distance = 1 + distance % static_cast<uint32_t>(produced);
                const uint32_t length = Chance(70) ? 1 + Below(16) : 1 + Below(Chance(95) ? 100 : 3000);
                const bool lengthInNibble = length >= 2 && length <= 16 && Chance(80);
                Distance(body, static_cast<uint8_t>(lengthInNibble ? length - 1 : 0), distance - 1);
                if (!lengthInNibble) Number(body, length - 1);
                produced += length;
            }
        }
        return body;
    }

    std::mt19937 random_;
    bool noisy_ = false;
};

// The decoder's status, after checking it and the destination against the reference decoder's.
UnpackStatus ExpectSameAsReference(std::span<const uint8_t> body, uint32_t unpacked, std::size_t capacity,
                                   const std::string& what) {
    Bytes fast(capacity, 0xEE);
    Bytes plain(capacity, 0xEE);
    const UnpackStatus fastStatus = UnpackLz(body, unpacked, fast);
    const UnpackStatus plainStatus = ReferenceUnpack(body, unpacked, plain);
    EXPECT_EQ(fastStatus, plainStatus) << what;
    // The whole destination: the decoded bytes and every byte after them, which must be untouched.
    EXPECT_EQ(fast, plain) << what;
    // The check that writes nothing: the same status whenever the destination could hold U bytes.
    if (capacity >= unpacked) {
        EXPECT_EQ(CheckLz(body, unpacked), plainStatus) << what << " (check)";
        // In pieces (of 1 to 64 bytes, by the size), through a buffer smaller than the output: the same bytes, or
        // nothing and the same status.
        const uint32_t pieceBytes = 1 + static_cast<uint32_t>(body.size() % 64);
        GatheredPieces pieces;
        EXPECT_EQ(UnpackLzInPieces(body, unpacked, pieceBytes, pieces), plainStatus) << what << " in pieces";
        const Bytes expected = plainStatus == UnpackStatus::kOk ? Bytes(plain.begin(), plain.begin() + unpacked) : Bytes{};
        EXPECT_EQ(pieces.bytes, expected) << what << " in pieces of " << pieceBytes;
    }
    return fastStatus;
}

TEST(UnpackLz, GivesTheReferenceDecodersResultOnGeneratedStreams) {
    StreamMaker maker(20261214);
    int completed = 0;
    for (int n = 0; n < 6000; ++n) {
        std::size_t produced = 0;
        Bytes body = maker.Body(produced);
        auto unpacked = static_cast<uint32_t>(produced);
        if (maker.Chance(10)) unpacked = maker.Below(unpacked + 50);  // cut short, or more than the body holds
        if (maker.Chance(15)) body.resize(maker.Below(static_cast<uint32_t>(body.size()) + 1));
        if (maker.Chance(15) && !body.empty()) body[maker.Below(static_cast<uint32_t>(body.size()))] ^= 1 + maker.Below(255);
        const std::size_t capacity = maker.Chance(3) ? maker.Below(unpacked + 1) : unpacked + maker.Below(48);
        const std::string what = "stream " + std::to_string(n);
        // An exactly sized body, so that numbers and copies near its end take the careful paths.
        completed += ExpectSameAsReference(body, unpacked, capacity, what) == UnpackStatus::kOk ? 1 : 0;
        if (HasFailure()) return;
    }
    EXPECT_GT(completed, 2000);  // most streams decode to the end: the fast paths are exercised, not just the errors

    // The encoder's own streams, whole, cut and changed.
    for (const auto& [what, data] : Samples()) {
        const Bytes packed = contentkit::PackLz(data);
        PackedHeader header;
        ASSERT_EQ(ReadPackedHeader(packed, header), UnpackStatus::kOk);
        const std::span<const uint8_t> body = std::span(packed).subspan(header.bodyOffset);
        ExpectSameAsReference(body, header.unpackedSize, header.unpackedSize + 40, what);
        for (int n = 0; n < 6; ++n) {
            Bytes changed(body.begin(), body.end());
            if (n % 2 == 0) {
                changed.resize(maker.Below(static_cast<uint32_t>(changed.size()) + 1));
            } else if (!changed.empty()) {
                changed[maker.Below(static_cast<uint32_t>(changed.size()))] ^= 1 + maker.Below(255);
            }
            ExpectSameAsReference(changed, header.unpackedSize, header.unpackedSize + 40, what + " changed");
        }
    }
}

}  // namespace
