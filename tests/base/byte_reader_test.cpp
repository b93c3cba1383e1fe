/*
 * Pins down a bounds-checked reader over a byte span that yields little-endian integers, floats
 * and fixed-length strings, either at a moving position or at a given offset. A read that does not
 * fit returns zero or an empty result, leaves the position alone and puts the reader into a
 * refused state. That state lasts and keeps the first error, so the tests build a new reader for
 * each refusal they examine.
 */
#include "base/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// 0..7 then 0xFF 0xFE: small enough to work every value out by hand.
constexpr std::array<uint8_t, 10> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF, 0xFE};

// The reads take 1, 2 and 4 bytes, which gives position 7. The next U16 joins 0x08 and 0xFF, low
// byte first, into 0xFF08.
TEST(ByteReaderTest, ReadsLittleEndianNumbersInOrder) {
    ByteReader r(kBytes, "numbers");
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.U16(), 0x0302);
    EXPECT_EQ(r.U32(), 0x07060504u);
    EXPECT_EQ(r.Position(), 7u);
    EXPECT_EQ(r.Remaining(), 3u);
    EXPECT_EQ(r.U16(), 0xFF08);
    EXPECT_EQ(r.U8(), 0xFE);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);

    ByteReader wide(kBytes);
    EXPECT_EQ(wide.U64(), 0x0807060504030201u);
}

TEST(ByteReaderTest, SignedValuesTakeTheTopBit) {
    // The reads start at offsets 0, 1, 3 and 5. Bytes 0x00 0x80 at offset 3 form 0x8000, the
    // lowest 16-bit value, -32768.
    const std::array<uint8_t, 15> bytes = {0xFF, 0xFE, 0xFF, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F,
                                           0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ByteReader r(bytes, "signed");
    EXPECT_EQ(r.I8(), -1);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.I16(), -32768);
    EXPECT_EQ(r.I32(), 0x7FFFFFFF);
    // Steps back two bytes from 9, so that the 64-bit read covers offsets 7 to 14 and ends exactly
    // at the end of the array.
    EXPECT_TRUE(r.Seek(7));
    EXPECT_EQ(r.I64(), -98305);  // 0xFFFFFFFFFFFE7FFF
    EXPECT_TRUE(r.Ok());
    // Read again at fixed offsets: the same values, and the position does not move.
    ByteReader at(bytes, "signed");
    EXPECT_EQ(at.I16At(9), -2);
    EXPECT_EQ(at.I32At(5), 0x7FFFFFFF);
    EXPECT_EQ(at.I64At(7), -98305);
    EXPECT_EQ(at.I8At(4), -128);
    EXPECT_EQ(at.Position(), 0u);
}

TEST(ByteReaderTest, FloatsAreTheirBits) {
    // 1.5f = 0x3FC00000, -0.25f = 0xBE800000, +infinity = 0x7F800000.
    const std::array<uint8_t, 12> bytes = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x80, 0x7F};
    ByteReader r(bytes, "floats");
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.F32(), -0.25f);
    EXPECT_TRUE(std::isinf(r.F32()));
    EXPECT_EQ(r.F32At(4), -0.25f);
}

TEST(ByteReaderTest, ReadsThatEndExactlyAtTheEndPassAndOnePastIsRefused) {
    struct Case {
        std::size_t offset;
        std::size_t width;
        bool fits;
    };
    // The span holds 10 bytes: 9 + 1 = 10 still fits and 10 + 1 = 11 does not. An empty run may
    // start at the end, offset 10, but not beyond it.
    for (const Case c : {Case{9, 1, true}, Case{10, 1, false}, Case{8, 2, true}, Case{9, 2, false},
                         Case{6, 4, true}, Case{7, 4, false}, Case{2, 8, true}, Case{3, 8, false},
                         Case{10, 0, true}, Case{11, 0, false}}) {
        // Built anew for each case, since one refusal would make the following cases fail too.
        ByteReader r(kBytes, "bounds");
        const std::span<const uint8_t> run = r.BytesAt(c.offset, c.width);
        EXPECT_EQ(r.Ok(), c.fits) << c.offset << "+" << c.width;
        EXPECT_EQ(run.size(), c.fits ? c.width : 0u) << c.offset << "+" << c.width;
        EXPECT_EQ(r.HasAt(c.offset, c.width), c.fits);
    }
    // The same through each sequential read, one byte short each time.
    ByteReader r(kBytes, "bounds");
    EXPECT_TRUE(r.Seek(9));
    EXPECT_EQ(r.U16(), 0);
    EXPECT_FALSE(r.Ok());
    // The refused read consumed nothing, not even the one byte that was left.
    EXPECT_EQ(r.Position(), 9u);

    ByteReader u32(kBytes, "bounds");
    EXPECT_TRUE(u32.Seek(7));
    EXPECT_EQ(u32.U32(), 0u);
    EXPECT_FALSE(u32.Ok());

    ByteReader end(kBytes, "bounds");
    // The end itself is a valid position, though no byte can be read there.
    EXPECT_TRUE(end.Seek(10));
    EXPECT_EQ(end.Remaining(), 0u);
    EXPECT_FALSE(end.Seek(11));
}

TEST(ByteReaderTest, TheFirstRefusalStaysAndLaterReadsAreRefused) {
    ByteReader r(kBytes, "FontInfo");
    EXPECT_EQ(r.U64(), 0x0807060504030201u);
    EXPECT_EQ(r.U32("width"), 0u);  // 2 left
    EXPECT_EQ(r.U8("height"), 0);  // would fit, but the record is already refused
    EXPECT_FALSE(r.Skip(1));
    EXPECT_EQ(r.Position(), 8u);
    EXPECT_EQ(r.Error().field, std::string_view("width"));
    EXPECT_EQ(r.Error().Text(), "FontInfo: width: needs 4 bytes at offset 8, 2 left");
}

TEST(ByteReaderTest, TheRefusalTextNamesWhatFieldAndOffset) {
    // One byte more than 1200, so a two-byte read at offset 1200 finds just one left.
    std::vector<uint8_t> big(1200 + 1);
    ByteReader at(big, "FontInfo entry");
    EXPECT_EQ(at.U16At(1200, "width"), 0);
    EXPECT_EQ(at.Error().Text(), "FontInfo entry: width: needs 2 bytes at offset 1200, 1 left");

    ByteReader unnamed(kBytes, "header");
    unnamed.U32At(8);
    EXPECT_EQ(unnamed.Error().Text(), "header: needs 4 bytes at offset 8, 2 left");

    ByteReader past(kBytes, "table");
    // A refused seek has its own wording, with the target offset and the span's size, because no
    // byte count is involved.
    EXPECT_FALSE(past.Seek(90, "entries"));
    EXPECT_EQ(past.Error().Text(), "table: entries: offset 90 lies past the end (10 bytes)");
}

TEST(ByteReaderTest, FixedStringsStopAtTheirFirstZero) {
    const std::array<uint8_t, 10> bytes = {'a', 'b', 0, 'x', 'c', 'd', 'e', 'f', 0, 0};
    ByteReader r(bytes, "names");
    // Consumes all four bytes: the x behind the zero is dropped and the next field starts at
    // offset 4.
    EXPECT_EQ(r.FixedString(4), "ab");
    EXPECT_EQ(r.FixedString(4), "cdef");  // no zero inside the field: all of it
    EXPECT_EQ(r.Position(), 8u);
    // Two zero bytes are left, so the empty result alone could pass for an empty name. Ok() tells
    // the refusal apart.
    EXPECT_EQ(r.FixedString(4), "");
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Position(), 8u);
}

TEST(ByteReaderTest, AnEmptySpanRefusesEveryRead) {
    ByteReader r(std::span<const uint8_t>(), "nothing");
    EXPECT_EQ(r.Remaining(), 0u);
    // Skipping nothing fits even here. If it were refused, the sticky error would hide the one
    // checked below.
    EXPECT_TRUE(r.Skip(0));
    EXPECT_EQ(r.U8(), 0);
    EXPECT_EQ(r.Error().Text(), "nothing: needs 1 bytes at offset 0, 0 left");
}

}  // namespace
