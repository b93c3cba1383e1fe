/*
 * Checks the GNM texel formats and the GNF files written from them. Decoding takes its layout from
 * a texture record attached to the source, which says whether the data is tiled or gives a row
 * pitch. Encoding produces 8 x 8 tiles with padded sides, and some tests feed that output back to
 * the decoder with a record of their own. The writer tests read a file's fields at fixed offsets:
 * a header, a 32-byte record per texture from offset 16, then the tiled data.
 */
#include "texconv/gnf_writer.h"
#include "texconv/gnm_formats.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using texconv_test::Bytes;
using texconv_test::BytesOf;
using texconv_test::Le16;
using texconv_test::Le32;
using texconv_test::MakeCountingRgba;
using texconv_test::MakeImage;
using texconv_test::MortonPosition;

const FormatEntry& Row(uint32_t code) {
    const FormatEntry* row = FindFormat(GnmFormatTable, code);
    EXPECT_NE(row, nullptr) << std::hex << code;
    return *row;
}

// A texture record as a caller attaches it for decoding: tiling mode 8 or untiled with a row pitch.
std::array<uint8_t, 32> TextureRecord(bool tiled, uint32_t pitchBytes) {
    // The mode goes into byte 4 and the pitch into bytes 28 to 31; the rest stays zero.
    std::array<uint8_t, 32> record{};
    record[4] = tiled ? 8 : 0;
    std::memcpy(&record[28], &pitchBytes, 4);
    return record;
}

TEST(GnmFormatsTest, DecodesEachChannelType) {
    struct Case {
        uint32_t code;
        Bytes stored, rgba;
    };
    // SNorm adds 128 to bytes from 0 up and 127 to negative ones, and does not go below 0: 0xFF
    // (-1) gives 126, 0xC0 (-64) gives 63, and both 0x80 and 0x81 give 0. SInt adds 128
    // throughout, so 0xFF gives 127. The codes starting with 0x00F2 exchange red and blue; those
    // starting with 0x0032 do so too and set alpha to 255.
    const Case cases[] = {
        {0x00FAC10A, {0x00, 0x7F, 0x80, 0x81}, {0x80, 0xFF, 0x00, 0x00}},  // SNorm
        {0x00FAC10A, {0xFF, 0x01, 0x7E, 0xC0}, {0x7E, 0x81, 0xFE, 0x3F}},
        {0x00FAC50A, {0x00, 0x80, 0x7F, 0xFF}, {0x80, 0x00, 0xFF, 0x7F}},  // SInt
        {0x00FAC40A, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {0x00FAC00A, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {0x00FAC90A, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {0x00F2E90A, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {0x00F2E00A, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {0x0032E90A, {1, 2, 3, 4}, {3, 2, 1, 255}},
        {0x0032E00A, {1, 2, 3, 4}, {3, 2, 1, 255}},
    };
    const std::array<uint8_t, 32> record = TextureRecord(false, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << " " << int(c.stored[0]));
        ImageBuffer source = MakeImage(c.stored, 1, 1, c.code);
        source.descriptor = record;
        PaletteBuffer palette;
        ImageBuffer rgba;
        ASSERT_EQ(Row(c.code).decode(source, palette, rgba), 0);
        EXPECT_EQ(BytesOf(rgba), c.rgba);
    }
}

TEST(GnmFormatsTest, UntiledRowsFollowTheRecordPitch) {
    // Width 2, pitch 12 bytes: one padding texel per row.
    ImageBuffer source = MakeImage({1, 1, 1, 1, 2, 2, 2, 2, 9, 9, 9, 9, 3, 3, 3, 3, 4, 4, 4, 4}, 2, 2, 0x00FAC00A);
    const std::array<uint8_t, 32> record = TextureRecord(false, 12);
    source.descriptor = record;
    PaletteBuffer palette;
    ImageBuffer rgba;
    ASSERT_EQ(Row(0x00FAC00A).decode(source, palette, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), (Bytes{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}));

    // One pitch of 12 and the 8 bytes of the last row make 20; the padding after the last row is
    // not required.
    source.size = 19;  // the last row is one byte short
    EXPECT_EQ(Row(0x00FAC00A).decode(source, palette, rgba), -1);
    source.size = 20;
    source.descriptor = std::span<const uint8_t>(record).first(28);  // no pitch in the record
    EXPECT_EQ(Row(0x00FAC00A).decode(source, palette, rgba), -1);
    // Two texels take 8 bytes, twice this pitch.
    const std::array<uint8_t, 32> overlapping = TextureRecord(false, 4);  // rows shorter than the width
    source.descriptor = overlapping;
    EXPECT_EQ(Row(0x00FAC00A).decode(source, palette, rgba), -1);
}

TEST(GnmFormatsTest, EncodeTilesEightByEightBlocksInColumnFirstOrder) {
    ImageBuffer working = MakeCountingRgba(10, 6);
    PaletteBuffer palette;
    ImageBuffer tiled;
    ASSERT_EQ(Row(0x00FAC00A).encode(working, palette, tiled), 0);
    // After the call the working image carries the format's code as well, not only the output.
    EXPECT_EQ(working.formatCode, 0x00FAC00Au);
    ASSERT_EQ(tiled.size, 512u);  // 16 x 8 padded texels, 2 tiles
    // Width and height stay those of the picture; only the size shows the padding.
    EXPECT_EQ(tiled.width, 10u);
    EXPECT_EQ(tiled.height, 6u);
    EXPECT_EQ(tiled.swizzled, 1);
    for (uint32_t y = 0; y < 6; ++y) {
        for (uint32_t x = 0; x < 10; ++x) {
            // Tiles follow each other along x with 64 texels each, and y stays below 8, so there
            // is a single row of tiles. Texel (9, 0) is at x = 1 in tile 1, which puts it at 64 +
            // MortonPosition(1, 0, true).
            const uint32_t stored = (x / 8) * 64 + MortonPosition(x % 8, y, true);
            ASSERT_EQ(std::memcmp(tiled.pixels + stored * 4, working.pixels + (y * 10 + x) * 4, 4), 0) << x << "," << y;
        }
    }
    const uint32_t padding = 64 + MortonPosition(2, 0, true);  // texel (10, 0), beyond the width
    EXPECT_EQ(Bytes(tiled.pixels + padding * 4, tiled.pixels + padding * 4 + 4), Bytes(4, 0));

    // Back through the detiler: the 10 x 6 texels out of the 16 x 8 area.
    const std::array<uint8_t, 32> record = TextureRecord(true, 0);
    tiled.descriptor = record;
    ImageBuffer rgba;
    ASSERT_EQ(Row(0x00FAC00A).decode(tiled, palette, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), BytesOf(working));
}

TEST(GnmFormatsTest, OpaqueFormatKeepsAlphaWhenEncodingOnly) {
    ImageBuffer working = MakeImage({1, 2, 3, 4}, 1, 1);
    PaletteBuffer palette;
    ImageBuffer tiled;
    // Alpha 4 reaches the stored data; it is the decoder that replaces it with 255 below.
    ASSERT_EQ(Row(0x0032E90A).encode(working, palette, tiled), 0);
    EXPECT_EQ(Bytes(tiled.pixels, tiled.pixels + 4), (Bytes{3, 2, 1, 4}));
    const std::array<uint8_t, 32> record = TextureRecord(true, 0);
    tiled.descriptor = record;
    ImageBuffer rgba;
    ASSERT_EQ(Row(0x0032E90A).decode(tiled, palette, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), (Bytes{1, 2, 3, 255}));
}

TEST(GnmFormatsTest, RefusesBadTilingAndShortTiledData) {
    PaletteBuffer palette;
    ImageBuffer rgba;
    // 512 bytes is exactly the 16 x 8 padded area of this image, so the first refusal comes from
    // the record and not from the length.
    ImageBuffer tiled = MakeImage(Bytes(512), 10, 6, 0x00FAC00A);
    tiled.swizzled = 1;
    const std::array<uint8_t, 32> untiledMode = TextureRecord(false, 0);
    tiled.descriptor = untiledMode;
    EXPECT_EQ(Row(0x00FAC00A).decode(tiled, palette, rgba), -1);
    const std::array<uint8_t, 32> tiledMode = TextureRecord(true, 0);
    tiled.descriptor = tiledMode;
    tiled.size = 511;
    EXPECT_EQ(Row(0x00FAC00A).decode(tiled, palette, rgba), -1);
    tiled.width = 4096;  // a side of 4096 pads to 4096, not to 0
    tiled.height = 8;
    // 4096 x 8 texels take 131072 bytes. If the width padded to 0, no bytes would seem to be
    // needed and these 512 would pass.
    tiled.size = 512;
    EXPECT_EQ(Row(0x00FAC00A).decode(tiled, palette, rgba), -1);

    // Mipmapped images pad to powers of two; sides below 8 cannot be tiled (4 x 4, and 2 x 32 whose 64 texels
    // would make no whole tile row).
    for (auto [width, height] : {std::pair{4u, 4u}, std::pair{2u, 32u}}) {
        ImageBuffer small = MakeCountingRgba(width, height);
        // Without the flag the sides would pad up to multiples of 8, and both sizes could be
        // tiled.
        small.mipmapped = 1;
        ImageBuffer out;
        EXPECT_EQ(Row(0x00FAC00A).encode(small, palette, out), -1) << width;
    }
}

uint32_t Byte(const ImageBuffer& file, uint32_t offset) { return file.pixels[offset]; }

TEST(GnfWriterTest, ListOfOneTenBySix) {
    std::vector<ImageBuffer> images;
    images.push_back(MakeCountingRgba(10, 6));
    ImageBuffer file;
    ASSERT_EQ(Row(0x00F2E90A).write(images, file), 0);
    // A header area of 256 bytes and 16 x 8 x 4 = 512 bytes of tiles.
    ASSERT_EQ(file.size, 256u + 512);
    EXPECT_EQ(Bytes(file.pixels, file.pixels + 4), (Bytes{'G', 'N', 'F', ' '}));
    // The size of the header area without its first 8 bytes: 256 - 8.
    EXPECT_EQ(Le32(file.pixels + 4), 248u);
    EXPECT_EQ(Byte(file, 8), 2u);
    EXPECT_EQ(Byte(file, 9), 1u);
    EXPECT_EQ(Byte(file, 10), 8u);
    // The size of the whole file, 256 + 512.
    EXPECT_EQ(Le32(file.pixels + 12), 768u);
    const uint8_t* r = file.pixels + 16;
    EXPECT_EQ(Le32(r), 0u);
    EXPECT_EQ(Le16(r + 4), 8u);
    // The record repeats the parts of the code 0x00F2E90A: 0x0A as 0xA0 in byte 6, the 9 in byte 7
    // and F2E at offset 12.
    EXPECT_EQ(r[6], 0xA0);
    EXPECT_EQ(r[7], 9u << 2);  // sRGB
    // Width and height are stored less one: 9 in the low 14 bits and 5 above them.
    EXPECT_EQ(Le32(r + 8), 9u | 5u << 14);
    EXPECT_EQ(Le16(r + 12), 0xF2Eu);
    EXPECT_EQ(r[14], 0xD0);
    EXPECT_EQ(r[15], 0x94);
    // Read as one 32-bit value with the next two bytes this is 0x1E000, or 15 << 13: the padded
    // width of 16 less one.
    EXPECT_EQ(Le16(r + 16), 0xE000u);
    EXPECT_EQ(Le16(r + 18), 1u);
    // In a written file this place holds the size of the texture's data, not a row pitch as in the
    // untiled records made by TextureRecord.
    EXPECT_EQ(Le32(r + 28), 512u);
    // Texel (0, 0) is first; B8G8R8A8 stores red and blue exchanged.
    EXPECT_EQ(Bytes(file.pixels + 256 + 4, file.pixels + 256 + 8), (Bytes{0, 0, 1, 0x81}));
}

TEST(GnfWriterTest, HeaderAreaGrowsEveryEightTextures) {
    // The records start at 16 and take 32 bytes each: seven end at 240 and fit into 256 bytes,
    // eight end at 272 and need a second 256.
    for (auto [count, area] : {std::pair{7u, 256u}, std::pair{8u, 512u}}) {
        std::vector<ImageBuffer> images;
        for (uint32_t i = 0; i < count; ++i) images.push_back(MakeCountingRgba(8, 8));
        ImageBuffer file;
        ASSERT_EQ(Row(0x00FAC00A).write(images, file), 0);
        EXPECT_EQ(Le32(file.pixels + 4), area - 8);
        // An 8 x 8 texture is one tile of 8 x 8 x 4 = 256 bytes, so texture i starts i x 256 bytes
        // into the data.
        EXPECT_EQ(file.size, area + count * 256);
        EXPECT_EQ(Le32(file.pixels + 16 + 32 * (count - 1)), (count - 1) * 256);  // offset inside the data area
    }
    std::vector<ImageBuffer> none;
    ImageBuffer file;
    EXPECT_EQ(Row(0x00FAC00A).write(none, file), -1);
    std::vector<ImageBuffer> hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back(MakeCountingRgba(8, 8));
    EXPECT_EQ(Row(0x00FAC00A).write(hundred, file), -1);  // the count is one byte and at most 99 fit
}

// Square levels in the order given, all with the mip flag set, which makes the encoder pad to
// powers of two.
std::vector<ImageBuffer> FlaggedChain(std::initializer_list<uint32_t> sides) {
    std::vector<ImageBuffer> levels;
    for (uint32_t side : sides) {
        levels.push_back(MakeCountingRgba(side, side));
        levels.back().mipmapped = 1;
    }
    return levels;
}

TEST(GnfWriterTest, MipChainRecordAndSizes) {
    std::vector<ImageBuffer> levels = FlaggedChain({16, 8});
    ImageBuffer file;
    ASSERT_EQ(Row(0x00FAC00A).write(levels, file), 0);
    // Both levels belong to one texture: 16 x 16 x 4 = 1024 bytes, then 8 x 8 x 4 = 256. The
    // record's size field below covers the whole chain, 1280.
    ASSERT_EQ(file.size, 256u + 1024 + 256);
    EXPECT_EQ(Le32(file.pixels + 4), 248u);
    EXPECT_EQ(Byte(file, 9), 1u);
    const uint8_t* r = file.pixels + 16;
    EXPECT_EQ(Le32(r + 8), 15u | 15u << 14);
    // The low digit is the index of the last level: 1 here, 0 for the single image in
    // ListOfOneTenBySix.
    EXPECT_EQ(r[14], 0xD1);
    EXPECT_EQ(r[15], 0x96);
    EXPECT_EQ(Le16(r + 18), 1u);
    EXPECT_EQ(Le32(r + 28), 1280u);

    // A side of 4 cannot be tiled with the flag set. One such level refuses the whole chain, and
    // the output of the write above is gone from `file` as well.
    std::vector<ImageBuffer> tooSmall = FlaggedChain({16, 8, 4});
    EXPECT_EQ(Row(0x00FAC00A).write(tooSmall, file), -1);
    EXPECT_EQ(file.pixels, nullptr);
}

TEST(GnfWriterTest, MipChainIsSizedFromTheEncodedLevels) {
    // A level without the mip flag pads to multiples of 8: 12 x 4 takes 16 x 8 texels, more than the 16 x 4 its
    // power-of-two size would count.
    std::vector<ImageBuffer> levels = FlaggedChain({16});
    levels.push_back(MakeImage(Bytes(12 * 4 * 4, 0x5A), 12, 4));
    ImageBuffer file;
    ASSERT_EQ(Row(0x00FAC00A).write(levels, file), 0);
    // The second level counts with its encoded 16 x 8 x 4 = 512 bytes; 16 x 4 texels would make
    // only 256 and leave no room for its data.
    EXPECT_EQ(file.size, 256u + 1024 + 512);
    EXPECT_EQ(Le32(file.pixels + 12), file.size);
    EXPECT_EQ(Le32(file.pixels + 16 + 28), 1536u);
    // The second level starts directly after the 1024 bytes of the first.
    EXPECT_EQ(file.pixels[256 + 1024], 0x5A);
}

}  // namespace
