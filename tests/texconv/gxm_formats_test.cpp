/*
 * Runs the decode and encode functions held in the rows of GxmFormatTable on small images and
 * compares the resulting bytes. Each test finds a row by its format word through GxmRow, builds a
 * source image and looks at the output buffer. Decoding turns stored texels into RGBA and encoding
 * goes the other way, with a PaletteBuffer passed along both times: indexed formats read it when
 * decoding and fill it when encoding. Beyond component order, the checks cover row padding,
 * swizzled squares, palettes and inputs that must return -1.
 */
#include "texconv/gxm_formats.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using texconv_test::Bytes;
using texconv_test::BytesOf;
using texconv_test::MakeCountingRgba;
using texconv_test::MakeImage;

// The code must name a row of the table, since the result is dereferenced. The hex output tells
// which code had none.
const FormatEntry& GxmRow(uint32_t code) {
    const FormatEntry* row = FindFormat(GxmFormatTable, code);
    EXPECT_NE(row, nullptr) << std::hex << code;
    return *row;
}

// stored holds one texel's bytes in memory order and rgba its working form. The decode test feeds
// in stored and expects rgba; the encode test does the reverse.
struct GxmTexelCase {
    uint32_t code;
    Bytes stored;
    Bytes rgba;
};

// One-texel images keep layout out of the picture. The last linear row needs only its real texels,
// so a single unpadded texel is a complete source.
TEST(GxmFormatsTest, DecodesEveryComponentOrder) {
    // Two-byte texels are little-endian, so {0x34, 0x12} is the word 0x1234. Under 0x02000000 red
    // is the lowest nibble: 4 * 16 gives 64, followed by 48, 32 and alpha 16. Five-bit colours are
    // widened by repeating their top bits: in 0x8001 under 0x04002000 red is 16, which gives 128 +
    // 4 = 132, and the lowest bit is alpha.
    const GxmTexelCase cases[] = {
        {0x0C000000, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {0x0C001000, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {0x0C002000, {1, 2, 3, 4}, {4, 3, 2, 1}},
        {0x0C003000, {1, 2, 3, 4}, {2, 3, 4, 1}},
        {0x0C004000, {1, 2, 3, 4}, {1, 2, 3, 255}},
        {0x0C005000, {1, 2, 3, 4}, {3, 2, 1, 255}},
        {0x0C006000, {1, 2, 3, 4}, {4, 3, 2, 255}},
        {0x0C007000, {1, 2, 3, 4}, {2, 3, 4, 255}},
        {0x02000000, {0x34, 0x12}, {64, 48, 32, 16}},
        {0x02001000, {0x34, 0x12}, {32, 48, 64, 16}},
        {0x02002000, {0x34, 0x12}, {16, 32, 48, 64}},
        {0x02003000, {0x34, 0x12}, {48, 32, 16, 64}},
        {0x02004000, {0x34, 0x12}, {64, 48, 32, 255}},
        {0x02002000, {0xFF, 0xFF}, {240, 240, 240, 255}},  // colour 15 gives 240, alpha 15 gives 255
        {0x02002000, {0xFE, 0xFF}, {240, 240, 240, 224}},  // alpha 14 gives 224
        {0x04000000, {0x01, 0x80}, {8, 0, 0, 255}},
        {0x04001000, {0x01, 0x80}, {0, 0, 8, 255}},
        {0x04002000, {0x01, 0x80}, {132, 0, 0, 255}},
        {0x04003000, {0x01, 0x80}, {0, 0, 132, 255}},
        {0x04004000, {0x01, 0x00}, {8, 0, 0, 255}},  // the top bit is ignored
        {0x04002000, {0x00, 0x80}, {132, 0, 0, 0}},
        {0x05001000, {0x00, 0xF8}, {255, 0, 0, 255}},
        {0x05000000, {0x00, 0xF8}, {0, 0, 255, 255}},
        {0x05001000, {0xE0, 0x07}, {0, 255, 0, 255}},
        {0x00001000, {0x40}, {64, 64, 64, 255}},
        {0x00006000, {0x40}, {64, 64, 64, 64}},
    };
    for (const GxmTexelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        ImageBuffer source = MakeImage(c.stored, 1, 1, c.code);
        PaletteBuffer palette;
        ImageBuffer rgba;
        ASSERT_EQ(GxmRow(c.code).decode(source, palette, rgba), 0);
        EXPECT_EQ(BytesOf(rgba), c.rgba);
    }
}

TEST(GxmFormatsTest, EncodesTheElevenEncodableWords) {
    // Encoding keeps the top bits of each component. Under 0x02002000 the bytes 0x12, 0x34, 0x56
    // and 0x78 shrink to the nibbles 1, 3, 5 and 7, the word 0x1357, stored low byte first.
    // One-bit alpha switches on at 127: with red at 255, alpha 126 gives 0x7C00 and alpha 127
    // gives 0xFC00.
    const GxmTexelCase cases[] = {
        {0x0C001000, {3, 2, 1, 4}, {1, 2, 3, 4}},
        {0x0C002000, {4, 3, 2, 1}, {1, 2, 3, 4}},
        {0x02001000, {0x35, 0xF1}, {0x12, 0x34, 0x56, 0x00}},  // alpha nibble always 15
        {0x02002000, {0x57, 0x13}, {0x12, 0x34, 0x56, 0x78}},
        {0x04001000, {0x00, 0x7C}, {255, 0, 0, 126}},
        {0x04001000, {0x00, 0xFC}, {255, 0, 0, 127}},
        {0x04002000, {0x00, 0x00}, {0, 0, 0, 126}},
        {0x04002000, {0x01, 0x00}, {0, 0, 0, 127}},
        {0x04002000, {0x00, 0xF8}, {255, 0, 0, 0}},
        {0x05001000, {0xE0, 0x87}, {0x84, 0xFF, 0, 9}},
        {0x00001000, {255}, {255, 255, 255, 0}},
        {0x00001000, {1}, {1, 1, 1, 0}},
        {0x00006000, {77}, {9, 9, 9, 77}},
    };
    for (const GxmTexelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        ImageBuffer source = MakeImage(c.rgba, 1, 1);
        PaletteBuffer palette;
        ImageBuffer stored;
        ASSERT_EQ(GxmRow(c.code).encode(source, palette, stored), 0);
        // Encoding also changes its source: it sets formatCode to the word of the target format.
        EXPECT_EQ(source.formatCode, c.code);
        ASSERT_EQ(stored.size, 8 * c.stored.size());  // a linear row of 8 texels
        EXPECT_EQ(Bytes(stored.pixels, stored.pixels + c.stored.size()), c.stored);
    }
    uint32_t encodable = 0;
    for (const FormatEntry& row : GxmFormatTable) {
        encodable += row.encode != nullptr;
        // A row has both an encode and a write function or neither, so a format that can be
        // encoded can also be written to a file.
        EXPECT_EQ(row.encode != nullptr, row.write != nullptr);
    }
    EXPECT_EQ(encodable, 11u);
}

TEST(GxmFormatsTest, LinearRowsAreEightTexelsAligned) {
    // U8 of width 10: rows of 16 bytes both ways.
    Bytes stored(32, 0xEE);
    // The padding keeps its 0xEE, so a decoder that stepped by 10 bytes instead of 16 would read
    // 0xEE as texel 16, where 16 is expected.
    for (uint8_t y = 0; y < 2; ++y) {
        for (uint8_t x = 0; x < 10; ++x) stored[y * 16 + x] = static_cast<uint8_t>(y * 10 + x);
    }
    ImageBuffer source = MakeImage(stored, 10, 2, 0x00006000);
    PaletteBuffer palette;
    ImageBuffer rgba;
    ASSERT_EQ(GxmRow(0x00006000).decode(source, palette, rgba), 0);
    ASSERT_EQ(rgba.size, 80u);
    // This format copies the stored byte into all four components, so checking alpha is enough.
    // The encode below takes the byte back from alpha.
    for (uint32_t i = 0; i < 20; ++i) ASSERT_EQ(rgba.pixels[i * 4 + 3], i);
    ImageBuffer again;
    ASSERT_EQ(GxmRow(0x00006000).encode(rgba, palette, again), 0);
    EXPECT_EQ(again.size, 32u);
    EXPECT_EQ(again.pixels[16], 10);
    EXPECT_EQ(again.pixels[10], 0);  // padding stays zero
    EXPECT_EQ(again.swizzled, 0);

    struct LayoutCase {
        uint32_t width, height;
        uint32_t size;
        uint8_t swizzled;
    };
    // The power-of-two squares, 64 x 64 and 2 x 2, come out swizzled and without row padding. 64 x
    // 32 stays linear, its rows already being a multiple of 8. 3 x 3 is square but also linear: 3
    // rows of 8 texels take 96 bytes.
    for (const LayoutCase& c : {LayoutCase{64, 64, 64 * 64 * 4, 1}, LayoutCase{64, 32, 64 * 32 * 4, 0},
                                LayoutCase{3, 3, 8 * 3 * 4, 0}, LayoutCase{2, 2, 2 * 2 * 4, 1}}) {
        SCOPED_TRACE(c.width * 100 + c.height);
        ImageBuffer working = MakeCountingRgba(c.width, c.height);
        ImageBuffer encoded;
        ASSERT_EQ(GxmRow(0x0C001000).encode(working, palette, encoded), 0);
        EXPECT_EQ(encoded.size, c.size);
        EXPECT_EQ(encoded.swizzled, c.swizzled);
        ImageBuffer decoded;
        ASSERT_EQ(GxmRow(0x0C001000).decode(encoded, palette, decoded), 0);
        EXPECT_EQ(std::memcmp(decoded.pixels, working.pixels, working.size), 0);
    }
}

TEST(GxmFormatsTest, MipmappedLinearLevelGetsAPowerOfTwoBuffer) {
    ImageBuffer working = MakeImage(Bytes(20 * 20 * 4, 0xFF), 20, 20);
    working.mipmapped = 1;
    PaletteBuffer palette;
    ImageBuffer encoded;
    ASSERT_EQ(GxmRow(0x05001000).encode(working, palette, encoded), 0);
    // The side of 20 is rounded up to 32 for the buffer but only to 24 for the rows, so the image
    // covers 20 * 48 = 960 of the 2048 bytes.
    ASSERT_EQ(encoded.size, 2u * 32 * 32);
    // Rows of 24 texels: row 1 starts 48 bytes in, after 8 zero texels.
    EXPECT_EQ(encoded.pixels[46], 0);
    EXPECT_EQ(encoded.pixels[48], 0xFF);
    // Byte 960 is the first one after the last row; nothing is written there.
    EXPECT_EQ(encoded.pixels[20 * 48], 0);
}

// GxmUnswizzleSquare refuses a side of 1, so the decoder has to deal with a swizzled single texel
// without it.
TEST(GxmFormatsTest, SwizzledOneByOneCopiesItsTexel) {
    ImageBuffer source = MakeImage({1, 2, 3, 4}, 1, 1, 0x0C000000);
    source.swizzled = 1;
    PaletteBuffer palette;
    ImageBuffer rgba;
    ASSERT_EQ(GxmRow(0x0C000000).decode(source, palette, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), (Bytes{1, 2, 3, 4}));
}

TEST(GxmFormatsTest, PalettedSourcesLookUpEachIndex) {
    // P4, 8 x 2 texels in 8 bytes, low nibble first; entries B, G, R, A (component order 1).
    Bytes entries;
    // Entry i carries i * 10 in its third byte, the red one, so a decoded red value proves both
    // the index and the component order.
    for (uint8_t i = 0; i < 16; ++i) entries.insert(entries.end(), {0, 0, static_cast<uint8_t>(i * 10), 255});
    PaletteBuffer palette;
    texconv_test::FillPalette(palette, entries, 4);
    // Each byte holds two indices: 0x10 is index 0 followed by index 1. The 8 bytes therefore list
    // the indices 0 to 15 in order.
    ImageBuffer source = MakeImage({0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}, 8, 2, 0x94001000);
    ImageBuffer rgba;
    ASSERT_EQ(GxmRow(0x94001000).decode(source, palette, rgba), 0);
    ASSERT_EQ(rgba.size, 16u * 4);
    for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(rgba.pixels[i * 4], i * 10) << i;

    // P8 encode of 3 colours: 3 entries in order of first appearance, stored B, G, R, A.
    ImageBuffer working = MakeImage({1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 9, 9, 9, 9}, 4, 1);
    PaletteBuffer built;
    ImageBuffer indices;
    // Texels 0 and 2 have the same colour and share index 0, so four texels need three entries.
    ASSERT_EQ(GxmRow(0x95001000).encode(working, built, indices), 0);
    EXPECT_EQ(built.count, 3u);
    EXPECT_EQ(Bytes(built.entries, built.entries + 12), (Bytes{3, 2, 1, 4, 7, 6, 5, 8, 9, 9, 9, 9}));
    ASSERT_EQ(indices.size, 8u);  // one linear row of 8
    EXPECT_EQ(Bytes(indices.pixels, indices.pixels + 4), (Bytes{0, 1, 0, 2}));
    ImageBuffer back;
    ASSERT_EQ(GxmRow(0x95001000).decode(indices, built, back), 0);
    EXPECT_EQ(std::memcmp(back.pixels, working.pixels, 16), 0);
}

// Sides 2 and 4 would show rows wrongly padded to 8: side 2 must give 4 index bytes, not 16. All
// texels differ, so each one gets its own entry and a misplaced index cannot survive the round
// trip unnoticed.
TEST(GxmFormatsTest, PalettedEncodeOfSmallSwizzledSquaresRoundTrips) {
    for (uint32_t side : {2u, 4u, 8u}) {
        SCOPED_TRACE(side);
        ImageBuffer working = MakeCountingRgba(side, side);
        PaletteBuffer built;
        ImageBuffer indices;
        ASSERT_EQ(GxmRow(0x95002000).encode(working, built, indices), 0);
        EXPECT_EQ(indices.size, side * side);  // rows of the side, not of 8
        EXPECT_EQ(indices.swizzled, 1);
        EXPECT_EQ(built.count, side * side);
        ImageBuffer back;
        ASSERT_EQ(GxmRow(0x95002000).decode(indices, built, back), 0);
        EXPECT_EQ(std::memcmp(back.pixels, working.pixels, working.size), 0);
    }
}

TEST(GxmFormatsTest, RefusesBadShapesShortSourcesAndMissingEntries) {
    PaletteBuffer none;
    ImageBuffer rgba;
    ImageBuffer notSquare = MakeImage(Bytes(4 * 8 * 4), 4, 8, 0x0C000000);
    notSquare.swizzled = 1;
    // The output starts out with storage, so the null check below shows that a refused decode
    // drops what was there before.
    rgba.Allocate(4);
    EXPECT_EQ(GxmRow(0x0C000000).decode(notSquare, none, rgba), -1);
    EXPECT_EQ(rgba.pixels, nullptr);

    struct ShortCase {
        uint32_t code, width, height, bytes;
        uint8_t swizzled;
    };
    // Each source is too small for its shape. The first lacks the last of 256 bytes, the second
    // has 41 where 32 + 20 = 52 are needed, the third would need 3.6 billion, and the last has 3
    // of its texel's 4.
    const ShortCase cases[] = {
        {0x0C000000, 8, 8, 8 * 8 * 4 - 1, 1},
        {0x05001000, 10, 2, 16 * 2 + 9, 0},  // the last row needs 10 texels after a row of 16
        {0x00001000, 60000, 60000, 16, 0},
        {0x0C000000, 1, 1, 3, 1},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.width);
        ImageBuffer source = MakeImage(Bytes(c.bytes), c.width, c.height, c.code);
        source.swizzled = c.swizzled;
        EXPECT_EQ(GxmRow(c.code).decode(source, none, rgba), -1);
    }

    // An index beyond the palette's entries fails; a palette without storage gives zero texels.
    PaletteBuffer four;
    texconv_test::FillPalette(four, Bytes(16, 0x55), 4);
    // Texel 4 holds index 4, one past the entries 0 to 3. The same image then decodes with the
    // empty palette, so only the lookup made it fail.
    ImageBuffer indices = MakeImage({0, 1, 2, 3, 4, 0, 0, 0}, 8, 1, 0x95000000);
    EXPECT_EQ(GxmRow(0x95000000).decode(indices, four, rgba), -1);
    ASSERT_EQ(GxmRow(0x95000000).decode(indices, none, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), Bytes(32, 0));

    // Too many colours for P8; a swizzled square above 4096 (whose buffer is far too small anyway).
    ImageBuffer colourful = MakeCountingRgba(257, 1);
    PaletteBuffer built;
    ImageBuffer out;
    EXPECT_EQ(GxmRow(0x95001000).encode(colourful, built, out), -1);
    EXPECT_EQ(out.pixels, nullptr);
    ImageBuffer huge = MakeImage(Bytes(64), 8192, 8192);
    EXPECT_EQ(GxmRow(0x0C001000).encode(huge, built, out), -1);
}

}  // namespace
