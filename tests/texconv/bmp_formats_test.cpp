/*
 * Checks BMP decoding, encoding and file writing against byte values worked out by hand. Decoders
 * turn stored texels into R, G, B, A bytes, encoders go back to stored order, and the writers add
 * the file header. In the palette made here red carries the index, so a wrong bit or row order
 * shows directly in the list of reds. Inputs that are too short or do not fit the format must give
 * -1.
 */
#include "texconv/bmp_formats.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using texconv_test::Bytes;
using texconv_test::BytesOf;
using texconv_test::Le16;
using texconv_test::Le32;
using texconv_test::MakeImage;

// A palette of `count` 4-byte entries B, G, R, A where entry i is (i, 0, 0x10 + i, 0xA0).
void FillIndexPalette(PaletteBuffer& palette, uint32_t count) {
    Bytes bytes;
    for (uint32_t i = 0; i < count; ++i) bytes.insert(bytes.end(), {uint8_t(i), 0, uint8_t(0x10 + i), 0xA0});
    texconv_test::FillPalette(palette, bytes, 4);
}

// The red channel of each output texel; with FillIndexPalette it is 0x10 + the index.
std::vector<int> Reds(const ImageBuffer& image) {
    std::vector<int> reds;
    for (uint32_t i = 0; i < image.size / 4; ++i) reds.push_back(image.pixels[i * 4]);
    return reds;
}

TEST(BmpFormatsTest, IndexedRowsUnpackFromTheMostSignificantBits) {
    PaletteBuffer palette;
    FillIndexPalette(palette, 16);
    ImageBuffer rgba;

    // 0x80 is 1000 0000 in binary: the leftmost texel has index 1 and red 0x11, the other seven
    // index 0 and red 0x10.
    ImageBuffer oneBit = MakeImage({0x80}, 8, 1, 1);
    ASSERT_EQ(DecodeBmpIndexed(oneBit, palette, rgba), 0);
    EXPECT_EQ(Reds(rgba), (std::vector<int>{0x11, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}));
    // Palette entry 1 is stored as 1, 0, 0x11, 0xA0; red and blue change places and the palette's
    // alpha is kept.
    EXPECT_EQ(Bytes(rgba.pixels, rgba.pixels + 4), (Bytes{0x11, 0, 1, 0xA0}));
    EXPECT_EQ(rgba.formatCode, 32u);

    // Width 3 at 4 bits: each row takes 2 bytes and the next row starts on the third byte.
    ImageBuffer fourBit = MakeImage({0x12, 0x3F, 0x45, 0x6F}, 3, 2, 4);
    // High nibble first, the rows are 1, 2, 3 and 4, 5, 6. The F that ends each row is padding;
    // index 15 exists in this palette, so reading it would give a red of 0x1F and not an error.
    fourBit.attributeA = 1;  // top-down
    ASSERT_EQ(DecodeBmpIndexed(fourBit, palette, rgba), 0);
    EXPECT_EQ(Reds(rgba), (std::vector<int>{0x11, 0x12, 0x13, 0x14, 0x15, 0x16}));
    fourBit.attributeA = 0;  // bottom-up: the first stored row is the picture's last
    ASSERT_EQ(DecodeBmpIndexed(fourBit, palette, rgba), 0);
    EXPECT_EQ(Reds(rgba), (std::vector<int>{0x14, 0x15, 0x16, 0x11, 0x12, 0x13}));

    // Three-byte entries are opaque.
    PaletteBuffer rgb;
    texconv_test::FillPalette(rgb, {1, 2, 3, 4, 5, 6}, 3);
    // Index 1 is the entry 4, 5, 6 and index 0 the entry 1, 2, 3; both come out reversed as R, G,
    // B.
    ImageBuffer eightBit = MakeImage({1, 0}, 2, 1, 8);
    ASSERT_EQ(DecodeBmpIndexed(eightBit, rgb, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), (Bytes{6, 5, 4, 255, 3, 2, 1, 255}));
}

TEST(BmpFormatsTest, IndexedDecodeRefusesBadPalettesIndicesAndShortRows) {
    ImageBuffer rgba;
    ImageBuffer eightBit = MakeImage({0, 1, 2, 3}, 2, 2, 8);
    PaletteBuffer empty;
    EXPECT_EQ(DecodeBmpIndexed(eightBit, empty, rgba), -1);
    EXPECT_EQ(rgba.pixels, nullptr);
    PaletteBuffer twoByte;
    // 32 bytes make 16 entries, enough for indices 0 to 3, so the refusal comes from the entry
    // size alone.
    texconv_test::FillPalette(twoByte, Bytes(32), 2);
    EXPECT_EQ(DecodeBmpIndexed(eightBit, twoByte, rgba), -1);
    PaletteBuffer three;
    FillIndexPalette(three, 3);
    EXPECT_EQ(DecodeBmpIndexed(eightBit, three, rgba), -1);  // index 3 is not in the palette
    EXPECT_EQ(rgba.pixels, nullptr);

    PaletteBuffer palette;
    // With 256 entries every 8-bit index is valid, so the palette cannot be what causes the two
    // refusals below.
    FillIndexPalette(palette, 256);
    // Two rows of 2 bytes need 4 bytes; 3 are given.
    ImageBuffer shortRows = MakeImage({0, 1, 2}, 2, 2, 8);
    EXPECT_EQ(DecodeBmpIndexed(shortRows, palette, rgba), -1);
    ImageBuffer badDepth = MakeImage({0, 1, 2, 3}, 2, 2, 2);
    EXPECT_EQ(DecodeBmpIndexed(badDepth, palette, rgba), -1);
}

TEST(BmpFormatsTest, DirectDepthsReorderTexelsAndRows) {
    ImageBuffer rgba;
    PaletteBuffer unused;
    // Two bottom-up rows of one 32-bit texel: output row 0 is stored row 1.
    ImageBuffer bgra = MakeImage({1, 2, 3, 4, 5, 6, 7, 8}, 1, 2, 32);
    // Stored row 1 is 5, 6, 7, 8 in the order B, G, R, A, which gives 7, 6, 5, 8 as the first
    // output texel.
    ASSERT_EQ(DecodeBmp32(bgra, unused, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), (Bytes{7, 6, 5, 8, 3, 2, 1, 4}));
    bgra.attributeA = 1;  // top-down
    bgra.attributeB = 1;  // stored A, B, G, R
    // Rows now keep their order, and each texel is reversed as a whole: 1, 2, 3, 4 becomes 4, 3,
    // 2, 1.
    ASSERT_EQ(DecodeBmp32(bgra, unused, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), (Bytes{4, 3, 2, 1, 8, 7, 6, 5}));

    ImageBuffer bgr = MakeImage({1, 2, 3, 4, 5, 6}, 2, 1, 24);
    ASSERT_EQ(DecodeBmp24(bgr, unused, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));

    // Both short sources lack one byte: 5 of 2 x 3 here, and 7 of 2 x 4 below.
    ImageBuffer shortBgr = MakeImage({1, 2, 3, 4, 5}, 2, 1, 24);
    EXPECT_EQ(DecodeBmp24(shortBgr, unused, rgba), -1);
    ImageBuffer shortBgra = MakeImage(Bytes(7), 1, 2, 32);
    EXPECT_EQ(DecodeBmp32(shortBgra, unused, rgba), -1);

    // Encoding goes back to bottom-up rows.
    ImageBuffer working = MakeImage({1, 2, 3, 4, 5, 6, 7, 8}, 1, 2);
    ImageBuffer stored;
    ASSERT_EQ(EncodeBmp32(working, unused, stored), 0);
    EXPECT_EQ(BytesOf(stored), (Bytes{7, 6, 5, 8, 3, 2, 1, 4}));
    EXPECT_EQ(stored.formatCode, 32u);
    // Alpha is dropped and rows are not padded: two rows of one texel give 6 bytes. Padding to
    // four bytes is seen only in the file writer's output.
    ASSERT_EQ(EncodeBmp24(working, unused, stored), 0);
    EXPECT_EQ(BytesOf(stored), (Bytes{7, 6, 5, 3, 2, 1}));
    EXPECT_EQ(stored.formatCode, 24u);
}

TEST(BmpFormatsTest, ThirtyTwoBitFileOfTwoByTwo) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeImage({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 2, 2));
    ImageBuffer file;
    ASSERT_EQ(FindFormat(BmpFormatTable, 32)->write(images, file), 0);
    // 54 bytes of headers and 2 x 2 x 4 = 16 bytes of texels.
    ASSERT_EQ(file.size, 70u);
    const uint8_t* f = file.pixels;
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    // Fields are little-endian: the file size at 2, the start of the texels (14 + 40 = 54) at 10,
    // width and height at 18 and 22, the bit depth at 28 and the size of the texels at 34.
    EXPECT_EQ(Le32(f + 2), 70u);
    EXPECT_EQ(Le32(f + 6), 0u);
    EXPECT_EQ(Le32(f + 10), 54u);
    EXPECT_EQ(Le32(f + 14), 40u);
    EXPECT_EQ(Le32(f + 18), 2u);
    EXPECT_EQ(Le32(f + 22), 2u);
    EXPECT_EQ(Le16(f + 26), 1u);
    EXPECT_EQ(Le16(f + 28), 32u);
    EXPECT_EQ(Le32(f + 30), 0u);
    EXPECT_EQ(Le32(f + 34), 16u);
    // Resolution and colour counts are left at zero.
    for (int i = 38; i < 54; ++i) EXPECT_EQ(f[i], 0);
    EXPECT_EQ(Bytes(f + 54, f + 70), (Bytes{11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8}));

    images[0].size = 17;  // not width x height x 4
    ImageBuffer refused;
    EXPECT_EQ(WriteBmp32(images, refused), -1);
    EXPECT_EQ(refused.pixels, nullptr);
}

TEST(BmpFormatsTest, TwentyFourBitFileRowsArePaddedToFourBytes) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeImage(Bytes(5 * 3 * 4, 0x7F), 5, 3));
    ImageBuffer file;
    ASSERT_EQ(WriteBmp24(images, file), 0);
    // A row takes 5 x 3 = 15 bytes and one zero byte of padding, so 16 in the file.
    ASSERT_EQ(file.size, 54u + 16 * 3);
    EXPECT_EQ(Le32(file.pixels + 34), 48u);
    EXPECT_EQ(Le16(file.pixels + 28), 24u);
    for (uint32_t y = 0; y < 3; ++y) {
        const uint8_t* row = file.pixels + 54 + y * 16;
        EXPECT_EQ(Bytes(row, row + 15), Bytes(15, 0x7F));
        EXPECT_EQ(row[15], 0);
    }
    std::vector<ImageBuffer> none;
    EXPECT_EQ(WriteBmp24(none, file), -1);
}

}  // namespace
