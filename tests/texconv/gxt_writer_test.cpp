/*
 * Checks the files that the write functions of GxmFormatTable build from working-form images.
 * WriteGxm produces the file in memory, and the tests read back its parts: a 32-byte header, one
 * 32-byte record for each texture, the texel data and, for P8, the palettes. The mipmapped flag on
 * the first image decides whether several images become one chain with a single record or a list
 * with a record each. Multi-byte fields are little-endian, and data offsets count from the start
 * of the file.
 */
#include "texconv/gxm_formats.h"
#include "texconv/gxt_writer.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using texconv_test::Bytes;
using texconv_test::Le16;
using texconv_test::Le32;
using texconv_test::MakeCountingRgba;
using texconv_test::MakeImage;

// The code needs a row with a write function, as both pointers are used directly.
int32_t WriteGxm(uint32_t code, std::vector<ImageBuffer>& images, ImageBuffer& file) {
    return FindFormat(GxmFormatTable, code)->write(images, file);
}

// The tests and ReadRecord fill this by position, so the order of the members must stay in step
// with both.
struct RecordFields {
    uint32_t offset, size, palette, flags, type, format, width, height, levels;
};

// Record 0 starts at byte 32, right after the header, and record 1 at byte 64. Width and height
// are 16-bit values, and the level count is a single byte.
RecordFields ReadRecord(const ImageBuffer& file, uint32_t index) {
    const uint8_t* r = file.pixels + 32 + 32 * index;
    return {Le32(r),      Le32(r + 4),  Le32(r + 8),  Le32(r + 12), Le32(r + 16),
            Le32(r + 20), Le16(r + 24), Le16(r + 26), r[28]};
}

// EXPECT carries on after a mismatch, so one wrong field does not hide the others.
void ExpectRecord(const RecordFields& actual, const RecordFields& expected) {
    EXPECT_EQ(actual.offset, expected.offset);
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.palette, expected.palette);
    EXPECT_EQ(actual.flags, expected.flags);
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.format, expected.format);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.levels, expected.levels);
}

TEST(GxtWriterTest, SingleSwizzledTexture) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeCountingRgba(64, 64));
    ImageBuffer file;
    ASSERT_EQ(WriteGxm(0x0C001000, images, file), 0);
    ASSERT_EQ(file.size, 64u + 16384);
    const uint8_t* h = file.pixels;
    EXPECT_EQ(Bytes(h, h + 4), (Bytes{'G', 'X', 'T', 0}));
    EXPECT_EQ(Le32(h + 4), 0x10000003u);
    EXPECT_EQ(Le32(h + 8), 1u);
    EXPECT_EQ(Le32(h + 12), 64u);
    EXPECT_EQ(Le32(h + 16), 16384u);
    EXPECT_EQ(Le32(h + 20), 0u);
    EXPECT_EQ(Le32(h + 24), 0u);
    EXPECT_EQ(Le32(h + 28), 0u);
    // 0xFFFFFFFF in the palette field means that the texture has none. Type 0 goes with swizzled
    // data; linear textures carry 0x60000000.
    ExpectRecord(ReadRecord(file, 0), {64, 16384, 0xFFFFFFFF, 0, 0, 0x0C001000, 64, 64, 1});
    // Texel (0, 1) is stored second in row-first Morton order; texel 64 of the working image is (64, 0, 0, 0x81).
    EXPECT_EQ(Bytes(file.pixels + 68, file.pixels + 72), (Bytes{0, 0, 64, 0x81}));
}

TEST(GxtWriterTest, LinearTextureRowsOfSixteen) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeCountingRgba(10, 4));
    ImageBuffer file;
    ASSERT_EQ(WriteGxm(0x05001000, images, file), 0);
    EXPECT_EQ(file.size, 64u + 128);
    // Rows grow from 10 to 16 texels, so 4 rows of 32 bytes make 128, while the record keeps the
    // real width of 10.
    ExpectRecord(ReadRecord(file, 0), {64, 128, 0xFFFFFFFF, 0, 0x60000000, 0x05001000, 10, 4, 1});
}

TEST(GxtWriterTest, MipChainLevelsBackToBack) {
    std::vector<ImageBuffer> images;
    // Each level is filled with its own side length, so a byte in the file shows which level it
    // came from.
    for (uint32_t side : {8u, 4u, 2u}) images.push_back(MakeImage(Bytes(side * side * 4, side), side, side));
    images[0].mipmapped = 1;
    ImageBuffer file;
    ASSERT_EQ(WriteGxm(0x00001000, images, file), 0);
    ASSERT_EQ(file.size, 64u + 64 + 16 + 4);
    EXPECT_EQ(Le32(file.pixels + 8), 1u);
    EXPECT_EQ(Le32(file.pixels + 16), 84u);
    // One record covers all three levels: 64 + 16 + 4 = 84 bytes. Level 1 starts 64 bytes into the
    // data and level 2 at 80, with no padding between them.
    ExpectRecord(ReadRecord(file, 0), {64, 84, 0xFFFFFFFF, 0, 0, 0x00001000, 8, 8, 3});
    EXPECT_EQ(file.pixels[64 + 63], 8);  // grey of (8, 8, 8)
    EXPECT_EQ(file.pixels[64 + 64], 3);  // grey of (4, 4, 4): 1 + 2 + 0
    EXPECT_EQ(file.pixels[64 + 80], 2);

    // The same list with one image is a list of one texture.
    std::vector<ImageBuffer> one;
    one.push_back(MakeImage(Bytes(64 * 4, 1), 8, 8));
    one[0].mipmapped = 1;
    ASSERT_EQ(WriteGxm(0x00001000, one, file), 0);
    EXPECT_EQ(file.size, 64u + 64);
}

TEST(GxtWriterTest, P8ListPutsPalettesAtTheEnd) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeImage(Bytes(8 * 9 * 4, 0x11), 8, 9));
    images.push_back(MakeImage(Bytes(8 * 9 * 4, 0x22), 8, 9));
    ImageBuffer file;
    ASSERT_EQ(WriteGxm(0x95001000, images, file), 0);
    // Two records push the data to byte 96. The indices take 2 * 72 = 144 bytes, but the palettes
    // start 256 bytes into the data, at 352, and take 1024 bytes each: 256 + 2048 = 2304.
    ASSERT_EQ(file.size, 96u + 2304);
    EXPECT_EQ(Le32(file.pixels + 12), 96u);
    EXPECT_EQ(Le32(file.pixels + 16), 2304u);
    EXPECT_EQ(Le32(file.pixels + 20), 0u);
    EXPECT_EQ(Le32(file.pixels + 24), 2u);
    // The palette field is now an index, 0 for the first texture and 1 for the second. An 8 x 9
    // image is not square, so it stays linear.
    ExpectRecord(ReadRecord(file, 0), {96, 72, 0, 0, 0x60000000, 0x95001000, 8, 9, 1});
    ExpectRecord(ReadRecord(file, 1), {168, 72, 1, 0, 0x60000000, 0x95001000, 8, 9, 1});
    EXPECT_EQ(Bytes(file.pixels + 352, file.pixels + 356), Bytes(4, 0x11));
    EXPECT_EQ(Bytes(file.pixels + 1376, file.pixels + 1380), Bytes(4, 0x22));
    EXPECT_EQ(Bytes(file.pixels + 1380, file.pixels + 1384), Bytes(4, 0));
}

TEST(GxtWriterTest, P8ChainIsRefused) {
    // A chain has one record and no palettes, so its indexed levels would lose their colours.
    for (uint32_t code : {0x95001000u, 0x95002000u}) {
        SCOPED_TRACE(code);
        std::vector<ImageBuffer> images;
        for (uint32_t side : {8u, 4u, 2u}) images.push_back(MakeImage(Bytes(side * side * 4, 0x33), side, side));
        // This flag makes the three images a chain; without it they would be a list, which P8
        // allows.
        images[0].mipmapped = 1;
        ImageBuffer file;
        EXPECT_EQ(WriteGxm(code, images, file), -1);
        EXPECT_EQ(file.pixels, nullptr);
    }
}

TEST(GxtWriterTest, CountLimits) {
    ImageBuffer file;
    std::vector<ImageBuffer> none;
    EXPECT_EQ(WriteGxm(0x0C001000, none, file), -1);

    std::vector<ImageBuffer> thirteen;
    // The limit on the count applies to chains only: the same 13 images are refused with the flag
    // set and written once it is cleared.
    for (int i = 0; i < 13; ++i) thirteen.push_back(MakeCountingRgba(2, 2));
    thirteen[0].mipmapped = 1;
    EXPECT_EQ(WriteGxm(0x0C001000, thirteen, file), -1);
    thirteen[0].mipmapped = 0;
    ASSERT_EQ(WriteGxm(0x0C001000, thirteen, file), 0);
    EXPECT_EQ(Le32(file.pixels + 8), 13u);
    // The header and 13 records take 14 * 32 = 448 bytes, and each 2 x 2 image adds 16.
    EXPECT_EQ(file.size, 14u * 32 + 13 * 16);

    std::vector<ImageBuffer> tooColourful;
    // 300 different colours do not fit a P8 palette, and the failed encode makes the whole write
    // fail.
    tooColourful.push_back(MakeCountingRgba(300, 1));
    EXPECT_EQ(WriteGxm(0x95002000, tooColourful, file), -1);
}

}  // namespace
