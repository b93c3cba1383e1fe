/*
 * Checks the conversion of TIM2 image types to and from 4-byte RGBA. The decode and encode
 * operations are reached through the format table row of an image type: types 1 to 3 store colours
 * directly, types 4 and 5 store indices into a CLUT. When decoding, the CLUT type comes from byte
 * 18 of the picture header set as the image's descriptor; when encoding, it comes from attributeA.
 * CLUTs are filled so that an entry's red value is its own position, which makes the entry order
 * visible in the decoded texels.
 */
#include "texconv/tim2_texels.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using texconv_test::Bytes;
using texconv_test::BytesOf;
using texconv_test::MakeImage;

// The lookup result is dereferenced unchecked, so imageType has to be a code with a row in the
// table.
const FormatEntry& Type(uint32_t imageType) { return *FindFormat(Tim2ImageTypeTable, imageType); }

TEST(Tim2TexelsTest, DirectTypesConvertBothWays) {
    struct Case {
        uint32_t type;
        Bytes stored, rgba;
        bool decodes, encodes;
    };
    // Type 1 is a little-endian 16-bit texel: 0x801F has its low five bits full, giving red 255,
    // and its top bit set, giving alpha 255. The flags split conversions that lose data. Alpha 200
    // encodes to the same bits as 255 but decodes as 255, and type 2 drops alpha when encoding and
    // gets 255 back when decoding.
    const Case cases[] = {
        {1, {0x1F, 0x80}, {255, 0, 0, 255}, true, false},
        {1, {0x00, 0x7C}, {0, 0, 255, 0}, true, true},
        {1, {0x1F, 0x80}, {255, 0, 0, 200}, false, true},  // alpha from 128 up sets the bit
        {1, {0x1F, 0x00}, {255, 0, 0, 127}, false, true},
        {2, {1, 2, 3}, {1, 2, 3, 255}, true, false},
        {2, {1, 2, 3}, {1, 2, 3, 4}, false, true},
        {3, {1, 2, 3, 4}, {1, 2, 3, 4}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << int(c.stored[0]));
        // Stays empty, because direct types take no colours from it; the parameter is there since
        // the indexed types share the same operation signature.
        PaletteBuffer palette;
        if (c.decodes) {
            ImageBuffer source = MakeImage(c.stored, 1, 1, c.type);
            ImageBuffer rgba;
            ASSERT_EQ(Type(c.type).decode(source, palette, rgba), 0);
            EXPECT_EQ(BytesOf(rgba), c.rgba);
            // Decoded images carry code 3 whatever type they came from, as the result is 4-byte
            // RGBA.
            EXPECT_EQ(rgba.formatCode, 3u);
        }
        if (c.encodes) {
            ImageBuffer source = MakeImage(c.rgba, 1, 1);
            ImageBuffer stored;
            ASSERT_EQ(Type(c.type).encode(source, palette, stored), 0);
            EXPECT_EQ(BytesOf(stored), c.stored);
            EXPECT_EQ(stored.formatCode, c.type);
        }
    }
    // Two 3-byte texels need 6 bytes, so this source is one byte short.
    ImageBuffer shortSource = MakeImage(Bytes(5), 1, 2, 2);
    PaletteBuffer palette;
    ImageBuffer rgba;
    EXPECT_EQ(Type(2).decode(shortSource, palette, rgba), -1);
}

// A 48-byte picture header with the CLUT type at byte 18.
std::array<uint8_t, 48> PictureHeader(uint8_t clutType) {
    std::array<uint8_t, 48> header{};
    header[18] = clutType;
    return header;
}

// A CLUT of 32-bit entries whose stored entry i is (i, 1, 2, 3).
void FillClut32(PaletteBuffer& clut, uint32_t entries) {
    // The position is stored in one byte, so it identifies entries uniquely for up to 256 of them.
    Bytes bytes;
    for (uint32_t i = 0; i < entries; ++i) bytes.insert(bytes.end(), {uint8_t(i), 1, 2, 3});
    texconv_test::FillPalette(clut, bytes, 4);
}

// Red of each decoded texel: with FillClut32 it is the stored CLUT position the index took.
Bytes Tim2Reds(const ImageBuffer& rgba) {
    Bytes reds;
    for (uint32_t i = 0; i < rgba.size / 4; ++i) reds.push_back(rgba.pixels[i * 4]);
    return reds;
}

TEST(Tim2TexelsTest, EightBitClutsAreReadInCsm1OrPlainOrder) {
    PaletteBuffer clut;
    FillClut32(clut, 256);
    ImageBuffer indices = MakeImage({8, 16, 7, 24, 40, 255}, 6, 1, 5);
    ImageBuffer rgba;

    const std::array<uint8_t, 48> csm1 = PictureHeader(3);
    indices.descriptor = csm1;
    ASSERT_EQ(Type(5).decode(indices, clut, rgba), 0);
    // CSM1 order swaps entries 8 to 15 with 16 to 23 inside each group of 32. Index 8 therefore
    // reads position 16, index 40 (32 + 8) reads 48, and 7, 24 and 255 lie outside the swapped
    // ranges.
    EXPECT_EQ(Tim2Reds(rgba), (Bytes{16, 8, 7, 24, 48, 255}));
    EXPECT_EQ(Bytes(rgba.pixels, rgba.pixels + 4), (Bytes{16, 1, 2, 3}));

    // The same entry type 3 with the top bit set, which makes an 8-bit picture use its indices as
    // positions unchanged.
    const std::array<uint8_t, 48> plain = PictureHeader(0x83);
    indices.descriptor = plain;
    ASSERT_EQ(Type(5).decode(indices, clut, rgba), 0);
    EXPECT_EQ(Tim2Reds(rgba), (Bytes{8, 16, 7, 24, 40, 255}));

    // 16-bit CLUT entries: stored entry 16 = 0x801F is red.
    PaletteBuffer clut16;
    Bytes entries(512, 0);
    // Entries are 2 bytes, so position 16 starts at byte 32. Index 8 reaches it through the CSM1
    // swap, as type 1 has the top bit clear; in plain order it would read a zero entry instead.
    entries[32] = 0x1F;
    entries[33] = 0x80;
    texconv_test::FillPalette(clut16, entries, 2);
    const std::array<uint8_t, 48> sixteen = PictureHeader(1);
    ImageBuffer one = MakeImage({8}, 1, 1, 5);
    one.descriptor = sixteen;
    ASSERT_EQ(Type(5).decode(one, clut16, rgba), 0);
    EXPECT_EQ(BytesOf(rgba), (Bytes{255, 0, 0, 255}));
}

TEST(Tim2TexelsTest, FourBitPicturesTakeLowNibbleFirst) {
    PaletteBuffer clut;
    FillClut32(clut, 32);
    ImageBuffer indices = MakeImage({0x21, 0xF8}, 4, 1, 4);
    const std::array<uint8_t, 48> plain = PictureHeader(3);
    indices.descriptor = plain;
    ImageBuffer rgba;
    ASSERT_EQ(Type(4).decode(indices, clut, rgba), 0);
    // Byte 0x21 yields 1 then 2, and 0xF8 yields 8 then 15.
    EXPECT_EQ(Tim2Reds(rgba), (Bytes{1, 2, 8, 15}));
    const std::array<uint8_t, 48> csm1 = PictureHeader(0x43);
    indices.descriptor = csm1;
    ASSERT_EQ(Type(4).decode(indices, clut, rgba), 0);
    // For 4-bit pictures it is bit 0x40 that selects CSM1, moving indices 8 and 15 to 16 and 23.
    // That is why the CLUT above has 32 entries and not 16.
    EXPECT_EQ(Tim2Reds(rgba), (Bytes{1, 2, 16, 23}));
}

TEST(Tim2TexelsTest, IndexedDecodeRefusesBadClutsAndSources) {
    PaletteBuffer clut;
    FillClut32(clut, 255);  // one entry short of an 8-bit CLUT
    ImageBuffer indices = MakeImage({1, 2}, 2, 1, 5);
    const std::array<uint8_t, 48> csm1 = PictureHeader(3);
    indices.descriptor = csm1;
    ImageBuffer rgba;
    EXPECT_EQ(Type(5).decode(indices, clut, rgba), -1);
    EXPECT_EQ(rgba.pixels, nullptr);

    PaletteBuffer fourBitClut;
    FillClut32(fourBitClut, 16);
    const std::array<uint8_t, 48> csm1Four = PictureHeader(0x43);  // CSM1 reads 32 entries
    // Holds indices 0 and 1, which both lie within the 16 entries present. The refusal thus
    // depends on the CLUT's size, not on the indices in use.
    ImageBuffer nibbles = MakeImage({0x10}, 2, 1, 4);
    nibbles.descriptor = csm1Four;
    EXPECT_EQ(Type(4).decode(nibbles, fourBitClut, rgba), -1);

    // Large enough for any 8-bit index, so the failures below come from the header or the width
    // alone.
    PaletteBuffer full;
    FillClut32(full, 256);
    const std::array<uint8_t, 48> badType = PictureHeader(4);
    indices.descriptor = badType;
    EXPECT_EQ(Type(5).decode(indices, full, rgba), -1);
    indices.descriptor = std::span<const uint8_t>(csm1).first(18);  // no CLUT type byte
    EXPECT_EQ(Type(5).decode(indices, full, rgba), -1);
    // The valid header is put back so that the claimed width is the only thing wrong in the last
    // call.
    indices.descriptor = csm1;
    indices.width = 3;  // 3 indices claimed, 2 stored
    EXPECT_EQ(Type(5).decode(indices, full, rgba), -1);
}

TEST(Tim2TexelsTest, EightBitEncodeWritesTheClutInCsm1Order) {
    // Nine colours: the ninth (index 8) lands at stored CLUT position 16.
    Bytes texels;
    for (uint8_t i = 0; i < 9; ++i) texels.insert(texels.end(), {static_cast<uint8_t>(10 + i), 0, 0, 255});
    // A tenth texel repeats the first colour and must reuse index 0 without adding an entry.
    texels.insert(texels.end(), {10, 0, 0, 255});
    ImageBuffer working = MakeImage(texels, 10, 1);
    working.attributeA = 3;
    PaletteBuffer clut;
    ImageBuffer indices;
    ASSERT_EQ(Type(5).encode(working, clut, indices), 0);
    EXPECT_EQ(indices.formatCode, 5u);
    EXPECT_EQ(BytesOf(indices), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
    // All 256 entries are written at 4 bytes each, however few colours the image has.
    ASSERT_EQ(clut.byteSize, 1024u);
    EXPECT_EQ(clut.entrySize, 4u);
    // The indices stay in order of first appearance and only the CLUT is rearranged. The ninth
    // colour, red 18, sits at position 16; position 8 belongs to index 16, which is unused here
    // and so zero; index 7 is not moved.
    EXPECT_EQ(clut.entries[16 * 4], 18);
    EXPECT_EQ(clut.entries[8 * 4], 0);
    EXPECT_EQ(clut.entries[7 * 4], 17);

    // Three colours: positions 0 to 2, every other entry zero.
    ImageBuffer three = MakeImage({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}, 3, 1);
    three.attributeA = 1;  // 16-bit entries
    ASSERT_EQ(Type(5).encode(three, clut, indices), 0);
    ASSERT_EQ(clut.byteSize, 512u);
    uint32_t nonZero = 0;
    // Starts at byte 6, just past the three 2-byte entries.
    for (uint32_t i = 6; i < 512; ++i) nonZero += clut.entries[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    EXPECT_EQ(Bytes(clut.entries, clut.entries + 2), (Bytes{0x00, 0x00}));  // (1, 1, 1, 1): all below 8, alpha clear

    // Counting texels are all different, so this needs one colour more than an 8-bit index can
    // address.
    ImageBuffer tooMany = texconv_test::MakeCountingRgba(257, 1);
    tooMany.attributeA = 3;
    EXPECT_EQ(Type(5).encode(tooMany, clut, indices), -1);
    EXPECT_EQ(indices.pixels, nullptr);
}

TEST(Tim2TexelsTest, FourBitEncodePacksTwoIndicesPerByte) {
    ImageBuffer working = texconv_test::MakeCountingRgba(4, 4);
    working.attributeA = 2;
    PaletteBuffer clut;
    ImageBuffer packed;
    ASSERT_EQ(Type(4).encode(working, clut, packed), 0);
    EXPECT_EQ(packed.formatCode, 4u);
    ASSERT_EQ(packed.size, 16u);  // 8 packed bytes and 8 more
    // Sixteen distinct texels get indices 0 to 15 in order, and the earlier index goes to the low
    // nibble: 0 and 1 pack into 0x10.
    EXPECT_EQ(Bytes(packed.pixels, packed.pixels + 8), (Bytes{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}));
    EXPECT_EQ(clut.byteSize, 16u * 3);
    // CLUT type 2 has 3-byte entries, so entry 1 starts at byte 3 and keeps the red, green and
    // blue of texel 1 without its alpha.
    EXPECT_EQ(Bytes(clut.entries + 3, clut.entries + 6), (Bytes{1, 0, 0}));

    ImageBuffer seventeen = texconv_test::MakeCountingRgba(17, 1);
    seventeen.attributeA = 3;
    EXPECT_EQ(Type(4).encode(seventeen, clut, packed), -1);

    // 0x83 is accepted when decoding but not when encoding, which takes the entry types 1 to 3
    // without the order bit.
    for (uint32_t clutType : {0u, 4u, 0x83u}) {
        // Four identical texels need a single entry, so the colour count cannot be what makes
        // these calls fail.
        ImageBuffer plain = MakeImage(Bytes(16, 1), 2, 2);
        plain.attributeA = clutType;
        EXPECT_EQ(Type(4).encode(plain, clut, packed), -1) << clutType;
        EXPECT_EQ(Type(5).encode(plain, clut, packed), -1) << clutType;
    }
}

}  // namespace
