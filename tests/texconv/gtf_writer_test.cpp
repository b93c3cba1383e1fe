#include "texconv/gcm_formats.h"
#include "texconv/gtf_writer.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using texconv_test::Be16;
using texconv_test::Be32;
using texconv_test::Bytes;
using texconv_test::MakeCountingRgba;

int32_t WriteGcm(uint32_t code, std::vector<ImageBuffer>& images, ImageBuffer& file) {
    return FindFormat(GcmFormatTable, code)->write(images, file);
}

// A white working-form image.
ImageBuffer White(uint32_t width, uint32_t height) {
    return texconv_test::MakeImage(Bytes(std::size_t{width} * height * 4, 0xFF), width, height);
}

// A mip chain of white working-form images, each level half the previous one.
std::vector<ImageBuffer> Chain(uint32_t width, uint32_t height, uint32_t levels) {
    std::vector<ImageBuffer> images;
    for (uint32_t i = 0; i < levels; ++i) {
        images.push_back(White(width >> i, height >> i));
        images.back().level = i;
    }
    images[0].mipmapped = 1;
    return images;
}

TEST(GtfWriterTest, SingleFourByFourTextureFile) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeCountingRgba(4, 4));
    ImageBuffer file;
    ASSERT_EQ(WriteGcm(0x85, images, file), 0);
    ASSERT_EQ(file.size, 256u);
    const uint8_t* f = file.pixels;
    EXPECT_EQ(Be32(f + 0), 0x01050000u);
    EXPECT_EQ(Be32(f + 4), 128u);  // 64 bytes of data, rounded
    EXPECT_EQ(Be32(f + 8), 1u);
    const uint8_t* r = f + 12;
    EXPECT_EQ(Be32(r + 0), 0u);
    EXPECT_EQ(Be32(r + 4), 128u);
    EXPECT_EQ(Be32(r + 8), 64u);
    EXPECT_EQ(r[12], 0xA5);
    EXPECT_EQ(r[13], 1);
    EXPECT_EQ(r[14], 2);
    EXPECT_EQ(r[15], 0);
    EXPECT_EQ(Be32(r + 16), 0xAAE4u);
    EXPECT_EQ(Be16(r + 20), 4u);
    EXPECT_EQ(Be16(r + 22), 4u);
    EXPECT_EQ(Be16(r + 24), 1u);
    EXPECT_EQ(Be32(r + 28), 16u);
    EXPECT_EQ(Be32(r + 32), 0u);
    for (uint32_t i = 48; i < 128; ++i) ASSERT_EQ(f[i], 0) << i;
    // Texel 1 of the working image is (1, 0, 0, 0x81): stored A, R, G, B.
    EXPECT_EQ(Bytes(f + 132, f + 136), (Bytes{0x81, 1, 0, 0}));
    EXPECT_EQ(images[0].formatCode, 0xA5u);
    EXPECT_EQ(images[0].attributeA, 2u);
}

TEST(GtfWriterTest, MipChainRowsTakeTheBasePitch) {
    std::vector<ImageBuffer> images = Chain(16, 16, 3);
    ImageBuffer file;
    ASSERT_EQ(WriteGcm(0x84, images, file), 0);
    ASSERT_EQ(file.size, 128u + 896);
    EXPECT_EQ(Be32(file.pixels + 4), 896u);
    EXPECT_EQ(Be32(file.pixels + 8), 1u);
    const uint8_t* r = file.pixels + 12;
    EXPECT_EQ(Be32(r + 4), 128u);
    EXPECT_EQ(Be32(r + 8), 896u);
    EXPECT_EQ(r[12], 0xA4);
    EXPECT_EQ(r[13], 3);
    EXPECT_EQ(Be16(r + 20), 16u);
    EXPECT_EQ(Be32(r + 28), 32u);
    // Level 1 (8 x 8) starts after the 512 bytes of level 0; each row is 16 bytes of texels and 16 of zeros.
    const uint8_t* level1 = file.pixels + 128 + 512;
    for (uint32_t y = 0; y < 8; ++y) {
        uint32_t texelBytes = 0, padding = 0;
        for (uint32_t i = 0; i < 16; ++i) texelBytes += level1[y * 32 + i] == 0xFF;
        for (uint32_t i = 16; i < 32; ++i) padding += level1[y * 32 + i];
        EXPECT_EQ(texelBytes, 16u);
        EXPECT_EQ(padding, 0u);
    }
    // Level 2 (4 x 4) follows directly: 4 rows of 32 bytes.
    EXPECT_NE(file.pixels[128 + 512 + 256], 0);
}

TEST(GtfWriterTest, ListTexturesStartOn128ByteBoundaries) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeCountingRgba(5, 5));  // 100 bytes
    images.push_back(MakeCountingRgba(7, 1));  // 28 bytes
    images[1].formatCode = 0x12345;            // ignored: every texture takes the first one's format
    ImageBuffer file;
    ASSERT_EQ(WriteGcm(0x85, images, file), 0);
    ASSERT_EQ(file.size, 128u + 128 + 128);
    EXPECT_EQ(Be32(file.pixels + 4), 128u);  // the rounded sum of 128 encoded bytes, not 256
    EXPECT_EQ(Be32(file.pixels + 8), 2u);
    const uint8_t* second = file.pixels + 12 + 36;
    EXPECT_EQ(Be32(second + 0), 1u);
    EXPECT_EQ(Be32(second + 4), 256u);
    EXPECT_EQ(Be32(second + 8), 28u);
    EXPECT_EQ(second[12], 0xA5);
    EXPECT_EQ(second[14], 2);
    EXPECT_EQ(Be32(second + 28), 28u);
    EXPECT_EQ(Be32(file.pixels + 12 + 4), 128u);
}

TEST(GtfWriterTest, OneMipmappedImageIsWrittenAsAList) {
    std::vector<ImageBuffer> images = Chain(4, 4, 1);
    ImageBuffer file;
    ASSERT_EQ(WriteGcm(0x85, images, file), 0);
    EXPECT_EQ(file.size, 256u);
    EXPECT_EQ(Be32(file.pixels + 12 + 8), 64u);
}

TEST(GtfWriterTest, RefusesEmptyListsLongChainsAndLevelsWiderThanTheBase) {
    ImageBuffer file;
    std::vector<ImageBuffer> none;
    EXPECT_EQ(WriteGcm(0x85, none, file), -1);

    std::vector<ImageBuffer> thirteen = Chain(8192, 1, 13);
    EXPECT_EQ(WriteGcm(0x85, thirteen, file), -1);
    EXPECT_EQ(file.pixels, nullptr);

    std::vector<ImageBuffer> wider = Chain(8, 8, 2);
    wider[1] = MakeCountingRgba(16, 1);
    EXPECT_EQ(WriteGcm(0x85, wider, file), -1);

    std::vector<ImageBuffer> broken;
    broken.push_back(MakeCountingRgba(4, 4));
    broken[0].size = 10;  // shorter than its texels: the encode fails
    EXPECT_EQ(WriteGcm(0x85, broken, file), -1);
}

TEST(GtfWriterTest, ChainIsSizedFromTheLevelsItWrites) {
    // Level 1 as large as level 0: the file must hold both levels in full.
    std::vector<ImageBuffer> images = Chain(16, 16, 2);
    images[1] = White(16, 16);
    ImageBuffer file;
    ASSERT_EQ(WriteGcm(0x84, images, file), 0);
    EXPECT_EQ(file.size, 128u + 1024);
    EXPECT_EQ(Be32(file.pixels + 12 + 8), 1024u);
    EXPECT_NE(file.pixels[file.size - 1], 0);
}

TEST(GtfWriterTest, OddSidedChainsThatHalveKeepTheHalvedSizes) {
    // Level i of a halving chain is counted as the base level's bytes shifted right by i.
    const struct {
        uint32_t code, width, height, levels;
        uint32_t recordSize, headerSize;
    } cases[] = {
        {0x84, 10, 6, 3, 120 + 60 + 30, 256},   // 10x6, 5x3, 2x1 of 2-byte texels
        {0x85, 16, 6, 3, 384 + 192 + 96, 768},  // 16x6, 8x3, 4x1 of 4-byte texels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<ImageBuffer> images = Chain(c.width, c.height, c.levels);
        ImageBuffer file;
        ASSERT_EQ(WriteGcm(c.code, images, file), 0);
        EXPECT_EQ(Be32(file.pixels + 4), c.headerSize);
        EXPECT_EQ(Be32(file.pixels + 12 + 8), c.recordSize);
        EXPECT_EQ(file.size, 128u + c.headerSize);
    }
    // 10x6 R5G6B5: level 2 (2x1) is the tenth row of 20 bytes, 4 of texels and 16 of zeros; nothing after it.
    std::vector<ImageBuffer> images = Chain(10, 6, 3);
    ImageBuffer file;
    ASSERT_EQ(WriteGcm(0x84, images, file), 0);
    const uint8_t* level2 = file.pixels + 128 + 9 * 20;
    EXPECT_EQ(Bytes(level2, level2 + 4), Bytes(4, 0xFF));
    EXPECT_EQ(Bytes(level2 + 4, static_cast<const uint8_t*>(file.pixels) + file.size), Bytes(file.size - 128 - 9 * 20 - 4, 0));
}

TEST(GtfWriterTest, FillGcmTextureNeedsDescriptorFacts) {
    ImageBuffer image = MakeCountingRgba(6, 3);
    GtfTextureAttribute record{};
    record.depth = 9;
    image.formatCode = 0x86 + 0x20;  // compressed: no remap word
    EXPECT_EQ(FillGcmTexture(image, record), -1);
    EXPECT_EQ(record.depth, 9);

    image.formatCode = 0x85;  // swizzled (no linear bit): no pitch
    image.attributeA = 3;     // a volume keeps its depth
    image.attributeB = 1;
    ASSERT_EQ(FillGcmTexture(image, record), 0);
    EXPECT_EQ(record.pitch, 0u);
    EXPECT_EQ(record.depth, 9);
    EXPECT_EQ(record.cubemap, 1);
    image.formatCode = 0x85 + 0x40;  // unnormalised coordinates need the pitch too
    ASSERT_EQ(FillGcmTexture(image, record), 0);
    EXPECT_EQ(record.pitch, 24u);
}

}  // namespace
