/*
 * Checks the GCM texel formats through their rows in the format table, looked up by code. Case
 * tables compare single texels in both directions with working texels of R, G, B, A bytes; the
 * other tests cover swizzled squares, mipmap levels, short sources and the tables themselves.
 * Two-byte texels are read and written high byte first. Decoding is not always the inverse of
 * encoding, since some formats drop channels or keep fewer bits of them.
 */
#include "texconv/gcm_formats.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

namespace {

using texconv_test::Bytes;
using texconv_test::BytesOf;
using texconv_test::MakeImage;

Bytes Decode(uint32_t code, const Bytes& stored, uint32_t width = 1, uint32_t height = 1) {
    const FormatEntry* row = FindFormat(GcmFormatTable, code);
    EXPECT_NE(row, nullptr);
    ImageBuffer source = MakeImage(stored, width, height, code);
    PaletteBuffer palette;
    ImageBuffer rgba;
    EXPECT_EQ(row->decode(source, palette, rgba), 0);
    return BytesOf(rgba);
}

Bytes Encode(uint32_t code, const Bytes& rgba) {
    const FormatEntry* row = FindFormat(GcmFormatTable, code);
    EXPECT_NE(row, nullptr);
    ImageBuffer source = MakeImage(rgba, 1, 1);
    PaletteBuffer palette;
    ImageBuffer stored;
    EXPECT_EQ(row->encode(source, palette, stored), 0);
    return BytesOf(stored);
}

// One texel in both forms: the decode test reads `stored` and expects `rgba`, the encode test goes
// the other way.
struct TexelCase {
    uint32_t code;
    Bytes stored;
    Bytes rgba;
};

TEST(GcmFormatsTest, DecodesStoredTexelsMostSignificantByteFirst) {
    // Five-bit channels come out with their top bits repeated below: 0x8000 in code 0x84 has red
    // 16, and 16 << 3 | 16 >> 2 is 0x84. Four-bit channels are only multiplied by 16, except alpha
    // 15. Code 0x8F has six red bits and five each for green and blue, so 0x0021 is green 1 and
    // blue 1, both giving 8.
    const TexelCase cases[] = {
        {0x81, {0x40}, {0x40, 0x40, 0x40, 255}},
        {0x82, {0x80, 0x1F}, {0, 0, 255, 255}},
        {0x82, {0x7C, 0x00}, {255, 0, 0, 0}},
        {0x83, {0xEF, 0x00}, {240, 0, 0, 224}},  // colour 15 gives 240, alpha 14 gives 224
        {0x83, {0xF0, 0x00}, {0, 0, 0, 255}},    // only alpha 15 gives 255
        {0x84, {0x80, 0x00}, {0x84, 0, 0, 255}},
        {0x84, {0x07, 0xE0}, {0, 255, 0, 255}},
        {0x85, {1, 2, 3, 4}, {2, 3, 4, 1}},
        {0x8B, {0x10, 0x20}, {0x20, 0x10, 0x20, 255}},  // byte 1 goes to red and blue
        {0x8F, {0xFC, 0x00}, {255, 0, 0, 255}},
        {0x8F, {0x00, 0x21}, {0, 8, 8, 255}},
        {0x97, {0x00, 0x01}, {0, 0, 0, 255}},
        {0x97, {0xF8, 0x00}, {255, 0, 0, 0}},
        {0x9D, {0x00, 0x1F}, {0, 0, 255, 255}},  // the top bit is ignored
        {0x9E, {0, 2, 3, 4}, {2, 3, 4, 255}},
    };
    for (const TexelCase& c : cases) {
        // Failure messages show the code in decimal: 0x82 appears as 130.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Decode(c.code, c.stored), c.rgba);
    }
}

TEST(GcmFormatsTest, EncodesWorkingTexels) {
    // Channels keep their top bits: in code 0x83 alpha 0x78, red 0x12, green 0x34 and blue 0x56
    // leave the nibbles 7, 1, 3, 5, so 0x7135. One-bit alpha is clear at 126 and set at 127. In
    // code 0x81 each weighted channel is rounded before the sum, which is why a grey of 1 stays 1.
    // Code 0x8B stores green and blue only.
    const TexelCase cases[] = {
        {0x81, {255}, {255, 255, 255, 0}},  // 76 + 150 + 29
        {0x81, {1}, {1, 1, 1, 0}},          // 0 + 1 + 0
        {0x81, {29}, {0, 0, 255, 0}},
        {0x82, {0x7C, 0x00}, {255, 0, 0, 126}},
        {0x82, {0xFC, 0x00}, {255, 0, 0, 127}},
        {0x83, {0x71, 0x35}, {0x12, 0x34, 0x56, 0x78}},
        {0x84, {0x87, 0xE0}, {0x84, 0xFF, 0, 9}},
        {0x85, {4, 1, 2, 3}, {1, 2, 3, 4}},
        {0x8B, {0x10, 0x20}, {9, 0x10, 0x20, 7}},
        {0x8F, {0x80, 0x22}, {0x80, 0x08, 0x10, 0}},
        {0x97, {0x00, 0x00}, {0, 0, 0, 126}},
        {0x97, {0xF8, 0x03}, {0xFF, 0, 0x08, 127}},
        {0x9D, {0xFC, 0x00}, {255, 0, 0, 127}},  // the top bit is written from alpha
        {0x9E, {4, 1, 2, 3}, {1, 2, 3, 4}},
    };
    for (const TexelCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Encode(c.code, c.rgba), c.stored);
    }
}

TEST(GcmFormatsTest, FiveSixFiveRoundTripsFullGreenAndRed84) {
    // Red 0x84 is stored as 16, which widens to 0x84 again, and green 0xFF as 63, which widens to
    // 255. Alpha is not stored; it returns as 255 because decoding puts that in.
    const Bytes stored = Encode(0x84, {0x84, 0xFF, 0, 255});
    EXPECT_EQ(Decode(0x84, stored), (Bytes{0x84, 0xFF, 0, 255}));
}

TEST(GcmFormatsTest, SwizzledSourceMustBeASupportedSquare) {
    const FormatEntry* row = FindFormat(GcmFormatTable, 0x85);
    PaletteBuffer palette;
    ImageBuffer rgba;
    // In turn: not square, a side of 2, a side that is no power of two, and a side of 8192. The
    // 1024 bytes would hold the first three at 4 bytes a texel, so their length is not what
    // refuses them.
    for (auto [width, height] : {std::pair{8u, 16u}, std::pair{2u, 2u}, std::pair{12u, 12u}, std::pair{8192u, 8192u}}) {
        SCOPED_TRACE(width);
        ImageBuffer source = MakeImage(Bytes(16 * 16 * 4), width, height, 0x85);
        source.swizzled = 1;
        EXPECT_EQ(row->decode(source, palette, rgba), -1);
    }
    // A linear source of any size converts.
    EXPECT_EQ(Decode(0x85, Bytes(3 * 5 * 4, 1), 3, 5).size(), 60u);
}

TEST(GcmFormatsTest, SwizzledSquareDecodesInColumnFirstOrder) {
    // 4 x 4 of 2-byte G8B8 texels; stored texel m is (G = m, B = 100 + m).
    Bytes stored;
    for (uint8_t m = 0; m < 16; ++m) stored.insert(stored.end(), {m, static_cast<uint8_t>(100 + m)});
    ImageBuffer source = MakeImage(stored, 4, 4, 0x8B);
    source.swizzled = 1;
    PaletteBuffer palette;
    ImageBuffer rgba;
    ASSERT_EQ(FindFormat(GcmFormatTable, 0x8B)->decode(source, palette, rgba), 0);
    EXPECT_EQ(rgba.swizzled, 1);  // the header travels unchanged
    // Row 0 holds stored texels 0, 1, 4, 5; row 1 starts with 2.
    const uint8_t expectedGreen[] = {0, 1, 4, 5, 2};
    // The stored index interleaves the bits of x and y with x lowest: x = 0, 1, 2, 3 in row 0
    // gives 0, 1, 4, 5, and x = 0 in row 1 gives 2.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rgba.pixels[i * 4 + 1], expectedGreen[i]);
        // Decoding this format copies blue to red as well, so red shows the second stored byte.
        EXPECT_EQ(rgba.pixels[i * 4 + 0], 100 + expectedGreen[i]);
    }
}

TEST(GcmFormatsTest, MipmappedLevelReadsRowsAtTheBasePitch) {
    // Base 64 x 64 of B8 texels, level 2: 16 x 16 texels, rows 64 bytes apart.
    Bytes stored(64 * 16);
    // The level's own texels count from 0 to 255 over its 16 rows. The 48 bytes after each row
    // hold 0xEE, so a decoder that took the rows as 16 bytes apart would bring them into the
    // output.
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 64; ++x) stored[y * 64 + x] = static_cast<uint8_t>(x < 16 ? y * 16 + x : 0xEE);
    }
    ImageBuffer source = MakeImage(stored, 64, 64, 0x81);
    source.mipmapped = 1;
    source.level = 2;
    PaletteBuffer palette;
    ImageBuffer rgba;
    ASSERT_EQ(FindFormat(GcmFormatTable, 0x81)->decode(source, palette, rgba), 0);
    // Each side is 64 >> 2 = 16. The output rows are packed without the gaps, which is why texel i
    // must hold i.
    EXPECT_EQ(rgba.width, 16u);
    EXPECT_EQ(rgba.height, 16u);
    EXPECT_EQ(rgba.texelCount, 256u);
    ASSERT_EQ(rgba.size, 256u * 4);
    for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(rgba.pixels[i * 4], i);
}

TEST(GcmFormatsTest, SourcesShorterThanTheirSizeAreRefused) {
    PaletteBuffer palette;
    ImageBuffer rgba;
    struct ShortCase {
        uint32_t code, width, height, bytes;
        uint8_t swizzled, mipmapped;
        uint32_t level;
    };
    // The first three sources are one byte short: they need 4 x 4 x 4 = 64, 8 x 8 x 2 = 128 and 15
    // x 64 + 16 = 976 bytes. The last row of a level needs only its own texels, not the whole
    // pitch. In the fourth case 60000 x 60000 x 4 does not fit in 32 bits.
    const ShortCase cases[] = {
        {0x85, 4, 4, 63, 0, 0, 0},          // linear
        {0x84, 8, 8, 127, 1, 0, 0},         // swizzled
        {0x81, 64, 64, 64 * 15 + 15, 0, 1, 2},  // level 2 needs 15 rows of 64 and 16 texels
        {0x85, 60000, 60000, 16, 0, 0, 0},  // huge claimed size, tiny buffer: no allocation attempted
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.code);
        ImageBuffer source = MakeImage(Bytes(c.bytes), c.width, c.height, c.code);
        source.swizzled = c.swizzled;
        source.mipmapped = c.mipmapped;
        source.level = c.level;
        EXPECT_EQ(FindFormat(GcmFormatTable, c.code)->decode(source, palette, rgba), -1);
    }
    // 2 x 2 working texels need 16 bytes.
    ImageBuffer shortRgba = MakeImage(Bytes(15), 2, 2);
    ImageBuffer stored;
    EXPECT_EQ(FindFormat(GcmFormatTable, 0x82)->encode(shortRgba, palette, stored), -1);
}

TEST(GcmFormatsTest, DescriptorTableRows) {
    // Code, remap word (0: none) and bytes per texel of every row, in table order.
    const GcmDescriptorRow expected[] = {
        {0x81, 0xAAAB, 1}, {0x82, 0xAAE4, 2}, {0x83, 0xAAE4, 2}, {0x84, 0xAAB9, 2}, {0x85, 0xAAE4, 4},
        {0x86, 0, 0},      {0x87, 0, 0},      {0x88, 0, 0},      {0x8B, 0xAAAE, 2}, {0x8F, 0xAAB9, 2},
        {0x90, 0, 4},      {0x91, 0, 4},      {0x92, 0, 2},      {0x93, 0, 2},      {0x94, 0, 2},
        {0x95, 0, 4},      {0x97, 0xAA39, 2}, {0x98, 0, 0},      {0x99, 0, 0},      {0x9A, 0, 8},
        {0x9B, 0, 16},     {0x9C, 0, 4},      {0x9D, 0xAAE4, 2}, {0x9E, 0xAAE4, 4}, {0x9F, 0, 4},
        {0xAD, 0, 4},      {0xAE, 0, 4},
    };
    // Asserted, not just expected, because the loop indexes both tables by the length of
    // `expected`.
    ASSERT_EQ(GcmDescriptorTable.size(), std::size(expected));
    // The format table has one row more, the end marker checked after the loop.
    ASSERT_EQ(GcmFormatTable.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GcmDescriptorTable[i].code, expected[i].code);
        EXPECT_EQ(GcmDescriptorTable[i].remap, expected[i].remap);
        EXPECT_EQ(GcmDescriptorTable[i].bytesPerTexel, expected[i].bytesPerTexel);
        EXPECT_EQ(GcmFormatTable[i].code, expected[i].code);
        // Exactly the formats with a remap word are converted.
        EXPECT_EQ(GcmFormatTable[i].write != nullptr, expected[i].remap != 0);
        EXPECT_EQ(GcmFormatTable[i].encode != nullptr, expected[i].remap != 0);
        EXPECT_EQ(GcmFormatTable[i].decode != nullptr, expected[i].remap != 0);
    }
    EXPECT_EQ(GcmFormatTable.back().code, kFormatTableEnd);
}

}  // namespace
