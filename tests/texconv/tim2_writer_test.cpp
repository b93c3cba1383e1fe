/*
 * Writes images through the TIM2 entry for a given image type and checks the resulting buffer at
 * fixed byte offsets. The expected layout is a 16-byte file header, then for each picture a
 * 48-byte header, an optional mipmap header, image data padded to 16 bytes and, for type 5, a
 * CLUT. The mipmapped flag of the first image decides whether a list becomes one picture with
 * levels or several pictures in a row. WriteTim2 drives the writer, while ReadPicture and
 * ExpectFileHeader decode its output. One test bypasses the writer and calls SetGsTex0Size on a
 * bare header.
 */
#include "texconv/tim2_texels.h"
#include "texconv/tim2_writer.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using texconv_test::Bytes;
using texconv_test::Le16;
using texconv_test::Le32;
using texconv_test::Le64;
using texconv_test::MakeCountingRgba;
using texconv_test::MakeImage;

// The lookup result is dereferenced unchecked, so imageType must have an entry in the table. The
// write returns 0 on success and -1 when it refuses the list.
int32_t WriteTim2(uint32_t imageType, std::vector<ImageBuffer>& images, ImageBuffer& file) {
    return FindFormat(Tim2ImageTypeTable, imageType)->write(images, file);
}

// Member order matters: ReadPicture fills this by position, so a field moved here must move there
// too.
struct PictureFields {
    uint32_t total, clutSize, imageSize, headerSize, clutColours, format, mipmaps, clutType, imageType, width, height;
    uint64_t gsTex0, gsTex1;
};

// p points at a picture header, not at the file start; the first one is at byte 16. Bytes 40 to 47
// are not decoded, so a test that cares about them reads them itself.
PictureFields ReadPicture(const uint8_t* p) {
    return {Le32(p),      Le32(p + 4),  Le32(p + 8),  Le16(p + 12), Le16(p + 14), p[16], p[17],
            p[18],        p[19],        Le16(p + 20), Le16(p + 22), Le64(p + 24), Le64(p + 32)};
}

void ExpectFileHeader(const ImageBuffer& file, uint32_t pictures) {
    EXPECT_EQ(Bytes(file.pixels, file.pixels + 6), (Bytes{'T', 'I', 'M', '2', 4, 0}));
    EXPECT_EQ(Le16(file.pixels + 6), pictures);
    EXPECT_EQ(Le64(file.pixels + 8), 0u);
}

TEST(Tim2WriterTest, OneThirtyTwoBitPicture) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeCountingRgba(16, 16));
    ImageBuffer file;
    ASSERT_EQ(WriteTim2(3, images, file), 0);
    // 16 for the file header, 48 for the picture header and 16 * 16 * 4 = 1024 for the texels. The
    // picture's own total leaves out the file header: 1088 - 16 = 1072.
    ASSERT_EQ(file.size, 1088u);
    ExpectFileHeader(file, 1);
    const PictureFields p = ReadPicture(file.pixels + 16);
    EXPECT_EQ(p.total, 1072u);
    EXPECT_EQ(p.clutSize, 0u);
    EXPECT_EQ(p.imageSize, 1024u);
    EXPECT_EQ(p.headerSize, 48u);
    EXPECT_EQ(p.clutColours, 0u);
    EXPECT_EQ(p.format, 0u);
    EXPECT_EQ(p.mipmaps, 1u);
    EXPECT_EQ(p.clutType, 0u);
    EXPECT_EQ(p.imageType, 3u);
    EXPECT_EQ(p.width, 16u);
    EXPECT_EQ(p.height, 16u);
    // Sixteen is 2 to the 4th in both directions: 4 << 26 gives 0x10000000 and 4 << 30 gives
    // 0x100000000.
    EXPECT_EQ(p.gsTex0, 0x0000000110000000u);
    EXPECT_EQ(p.gsTex1, 0x260u);
    EXPECT_EQ(Le64(file.pixels + 16 + 40), 0u);
    EXPECT_EQ(Bytes(file.pixels + 64, file.pixels + 1088), texconv_test::BytesOf(images[0]));
}

TEST(Tim2WriterTest, ImageDataIsPaddedToSixteenBytes) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeImage(Bytes(3 * 3 * 4, 0x44), 3, 3));
    ImageBuffer file;
    ASSERT_EQ(WriteTim2(2, images, file), 0);
    // Type 2 stores three bytes a texel, so 3 * 3 * 3 = 27 bytes are rounded up to 32, and 16 + 48
    // + 32 = 96. The last five bytes must be zero.
    ASSERT_EQ(file.size, 96u);
    const PictureFields p = ReadPicture(file.pixels + 16);
    EXPECT_EQ(p.imageSize, 32u);
    EXPECT_EQ(p.total, 80u);
    EXPECT_EQ(Bytes(file.pixels + 64, file.pixels + 91), Bytes(27, 0x44));
    EXPECT_EQ(Bytes(file.pixels + 91, file.pixels + 96), Bytes(5, 0));
}

TEST(Tim2WriterTest, SizeExponentsOfGsTex0) {
    // The exponent is that of the smallest power of two that holds the width: 5 needs 8, so 3.
    // Widths 1 and 0 both give 0, and 1024 is exact at 10. The height of 2 gives the fixed 1 at
    // bit 30.
    for (auto [width, tw] : {std::pair{5u, 3u}, std::pair{1u, 0u}, std::pair{0u, 0u}, std::pair{1024u, 10u}}) {
        Tim2PictureHeader header;
        header.width = static_cast<uint16_t>(width);
        header.height = 2;
        header.gsTex0 = 1;  // other bits stay
        SetGsTex0Size(header);
        EXPECT_EQ(header.gsTex0, 1u | uint64_t{tw} << 26 | uint64_t{1} << 30) << width;
    }
}

TEST(Tim2WriterTest, MipChainOfThreeLevels) {
    std::vector<ImageBuffer> images;
    // Each level is filled with its own side length, so a single byte at a level's offset tells
    // which level was stored there.
    for (uint32_t side : {16u, 8u, 4u}) images.push_back(MakeImage(Bytes(side * side * 4, side), side, side));
    images[0].mipmapped = 1;
    ImageBuffer file;
    ASSERT_EQ(WriteTim2(3, images, file), 0);
    // The mipmap header takes 16 bytes plus 4 for each level, 28 here, rounded up to 32. That
    // makes the picture header 48 + 32 = 80, the levels 1024 + 256 + 64 = 1344, and the file 16 +
    // 80 + 1344 = 1440.
    ASSERT_EQ(file.size, 1440u);
    ExpectFileHeader(file, 1);
    const PictureFields p = ReadPicture(file.pixels + 16);
    EXPECT_EQ(p.total, 1424u);
    EXPECT_EQ(p.imageSize, 1344u);
    EXPECT_EQ(p.headerSize, 80u);
    EXPECT_EQ(p.mipmaps, 3u);
    // The level count goes in at bit 2: 0x260 | 3 << 2 = 0x26C. A picture without a chain keeps
    // plain 0x260, although its mipmaps field says 1.
    EXPECT_EQ(p.gsTex1, 0x26Cu);
    const uint8_t* mip = file.pixels + 64;
    EXPECT_EQ(Le64(mip), 0u);
    EXPECT_EQ(Le64(mip + 8), 0u);
    EXPECT_EQ(Le32(mip + 16), 1024u);
    EXPECT_EQ(Le32(mip + 20), 256u);
    EXPECT_EQ(Le32(mip + 24), 64u);
    EXPECT_EQ(Le32(mip + 28), 0u);
    // Level data starts at 16 + 80 = 96, and each level begins where the one before it ends: 1024
    // bytes on, then 256 more.
    EXPECT_EQ(file.pixels[96], 16);
    EXPECT_EQ(file.pixels[96 + 1024], 8);
    EXPECT_EQ(file.pixels[96 + 1280], 4);
}

TEST(Tim2WriterTest, ChainsStopAtSevenLevels) {
    std::vector<ImageBuffer> images;
    // Sides run from 128 down to 1, which is eight levels, one more than a chain may have.
    for (uint32_t i = 0; i < 8; ++i) images.push_back(MakeCountingRgba(128 >> i, 128 >> i));
    images[0].mipmapped = 1;
    ImageBuffer file;
    // Both the direct-colour type and the indexed type must refuse, and neither may leave a buffer
    // behind.
    EXPECT_EQ(WriteTim2(1, images, file), -1);
    EXPECT_EQ(WriteTim2(5, images, file), -1);
    EXPECT_EQ(file.pixels, nullptr);
    images.pop_back();
    ASSERT_EQ(WriteTim2(1, images, file), 0);
    const PictureFields p = ReadPicture(file.pixels + 16);
    // Seven sizes need 16 + 7 * 4 = 44 bytes, rounded up to 48.
    EXPECT_EQ(p.headerSize, 48u + 48);
    EXPECT_EQ(p.mipmaps, 7u);
    EXPECT_EQ(p.gsTex1, 0x260u | 7u << 2);
    EXPECT_EQ(Le32(file.pixels + 64 + 16 + 24), 16u);  // level 6: 2 x 2 texels of 2 bytes, rounded to 16
}

TEST(Tim2WriterTest, EightBitPictureWithItsClut) {
    std::vector<ImageBuffer> images;
    // Sixteen texels with three distinct colours. Indices are given in order of first appearance:
    // 1 2 3 4 is 0, 5 6 7 8 is 1, and 9 9 9 9, the ninth texel, is 2.
    images.push_back(MakeImage({1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4,
                                5, 6, 7, 8, 9, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4,
                                5, 6, 7, 8, 1, 2, 3, 4},
                               4, 4));
    ImageBuffer file;
    ASSERT_EQ(WriteTim2(5, images, file), 0);
    // 16 + 48 + 16 indices + 256 CLUT entries of 4 bytes = 1104. The CLUT keeps its full size even
    // with three colours in use.
    ASSERT_EQ(file.size, 1104u);
    EXPECT_EQ(images[0].attributeA, 3u);
    const PictureFields p = ReadPicture(file.pixels + 16);
    EXPECT_EQ(p.imageSize, 16u);
    EXPECT_EQ(p.clutSize, 1024u);
    EXPECT_EQ(p.total, 1088u);
    EXPECT_EQ(p.clutColours, 256u);
    EXPECT_EQ(p.clutType, 3u);
    EXPECT_EQ(p.imageType, 5u);
    EXPECT_EQ(Bytes(file.pixels + 64, file.pixels + 72), (Bytes{0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(file.pixels[64 + 8], 2);
    // The CLUT starts at 16 + 48 + 16.
    EXPECT_EQ(Bytes(file.pixels + 80, file.pixels + 92), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}));

    std::vector<ImageBuffer> colourful;
    // One texel more than the CLUT has entries; the write must fail rather than merge colours.
    colourful.push_back(MakeCountingRgba(257, 1));
    ImageBuffer refused;
    EXPECT_EQ(WriteTim2(5, colourful, refused), -1);
    EXPECT_EQ(refused.pixels, nullptr);
}

TEST(Tim2WriterTest, EightBitChainSharesOneClut) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeImage(Bytes(4 * 4 * 4, 0x10), 4, 4));
    // The smaller level brings in a colour that level 0 lacks. It is appended as index 1, so this
    // level reads 1 0 1 0 while level 0 stays all 0.
    images.push_back(MakeImage({0x20, 0x20, 0x20, 0x20, 0x10, 0x10, 0x10, 0x10, 0x20, 0x20, 0x20, 0x20, 0x10, 0x10,
                                0x10, 0x10},
                               2, 2));
    images[0].mipmapped = 1;
    ImageBuffer file;
    ASSERT_EQ(WriteTim2(5, images, file), 0);
    const PictureFields p = ReadPicture(file.pixels + 16);
    EXPECT_EQ(p.headerSize, 80u);
    // Each level is padded on its own: 16 indices, then 4 rounded up to 16. The shared CLUT
    // therefore starts 32 bytes after the first level.
    EXPECT_EQ(p.imageSize, 32u);
    EXPECT_EQ(p.total, 1024u + 32 + 80);
    ASSERT_EQ(file.size, 16u + 1136);
    const uint8_t* levels = file.pixels + 16 + 80;
    EXPECT_EQ(Bytes(levels, levels + 16), Bytes(16, 0));
    EXPECT_EQ(Bytes(levels + 16, levels + 20), (Bytes{1, 0, 1, 0}));
    const uint8_t* clut = levels + 32;
    EXPECT_EQ(Bytes(clut, clut + 8), (Bytes{0x10, 0x10, 0x10, 0x10, 0x20, 0x20, 0x20, 0x20}));
}

TEST(Tim2WriterTest, ListOfTwoPicturesFollowOneAnother) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeImage(Bytes(4 * 4 * 4, 0x11), 4, 4));  // 64 bytes
    images.push_back(MakeImage(Bytes(3 * 2 * 4, 0x22), 3, 2));  // 24 bytes, 32 with padding
    ImageBuffer file;
    ASSERT_EQ(WriteTim2(3, images, file), 0);
    ASSERT_EQ(file.size, 16u + (48 + 64) + (48 + 32));
    ExpectFileHeader(file, 2);
    const PictureFields first = ReadPicture(file.pixels + 16);
    EXPECT_EQ(first.total, 112u);
    EXPECT_EQ(first.imageSize, 64u);
    EXPECT_EQ(first.headerSize, 48u);
    EXPECT_EQ(first.mipmaps, 1u);
    EXPECT_EQ(first.width, 4u);
    EXPECT_EQ(first.gsTex0, 0x88000000u);  // TW 2, TH 2
    EXPECT_EQ(Bytes(file.pixels + 64, file.pixels + 128), Bytes(64, 0x11));
    // The first picture takes 48 + 64 = 112 bytes after the file header, so the second starts at
    // 128 and its texels at 176.
    const PictureFields second = ReadPicture(file.pixels + 128);
    EXPECT_EQ(second.total, 80u);
    EXPECT_EQ(second.imageSize, 32u);
    EXPECT_EQ(second.mipmaps, 1u);
    EXPECT_EQ(second.imageType, 3u);
    EXPECT_EQ(second.width, 3u);
    EXPECT_EQ(second.height, 2u);
    EXPECT_EQ(second.gsTex0, 0x48000000u);  // TW 2, TH 1
    EXPECT_EQ(second.gsTex1, 0x260u);
    EXPECT_EQ(Bytes(file.pixels + 176, file.pixels + 200), Bytes(24, 0x22));
    EXPECT_EQ(Bytes(file.pixels + 200, file.pixels + 208), Bytes(8, 0));

    // Eight-bit pictures each carry their own CLUT after their indices.
    std::vector<ImageBuffer> indexed;
    indexed.push_back(MakeImage(Bytes(4 * 4 * 4, 0x33), 4, 4));
    indexed.push_back(MakeImage({0x44, 0x44, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55}, 2, 1));
    // The same output buffer is written again, so the size and bytes below must describe the new
    // file alone.
    ASSERT_EQ(WriteTim2(5, indexed, file), 0);
    ASSERT_EQ(file.size, 16u + 2 * (48 + 16 + 1024));
    ExpectFileHeader(file, 2);
    // 16 + 1088 = 1104. From there the indices follow 48 bytes on, at 1152, and the CLUT after 16
    // padded index bytes, at 1168.
    const PictureFields later = ReadPicture(file.pixels + 1104);
    EXPECT_EQ(later.total, 1088u);
    EXPECT_EQ(later.clutSize, 1024u);
    EXPECT_EQ(later.imageType, 5u);
    EXPECT_EQ(later.width, 2u);
    EXPECT_EQ(Bytes(file.pixels + 1152, file.pixels + 1154), (Bytes{0, 1}));
    EXPECT_EQ(Bytes(file.pixels + 1168, file.pixels + 1176), (Bytes{0x44, 0x44, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55}));
    EXPECT_EQ(Bytes(file.pixels + 80, file.pixels + 84), Bytes(4, 0x33));  // the first picture's CLUT
}

TEST(Tim2WriterTest, EmptyListsAndRowPitchesBeyondTheSlotAreRefused) {
    std::vector<ImageBuffer> none;
    ImageBuffer file;
    EXPECT_EQ(WriteTim2(3, none, file), -1);
    EXPECT_EQ(WriteTim2(5, none, file), -1);
    // A level whose rows are longer than its width would overflow the space counted for it.
    std::vector<ImageBuffer> pitched;
    pitched.push_back(MakeCountingRgba(32, 2));
    // The image is built 32 wide so that its memory really covers the long rows; only then is the
    // width cut to 4 while the pitch stays 32.
    pitched[0].width = 4;
    pitched[0].rowPitch = 32;
    pitched[0].mipmapped = 1;
    EXPECT_EQ(WriteTim2(5, pitched, file), -1);
    EXPECT_EQ(file.pixels, nullptr);
}

}  // namespace
