/*
 * Checks how pixel and palette buffers own their storage and how colours become indices. The first
 * tests take ImageBuffer through allocation, failure, move, explicit release and header copy, and
 * read the allocation registry, which is global state, to see blocks enter and leave it. The
 * palette tests build images from colour lists and pass them through IndexImage, which fills the
 * palette and the index image together, then compare both with hand-worked results. The last test
 * looks up rows in the BMP and GCM format tables.
 */
#include "base/memory.h"
#include "texconv/bmp_formats.h"
#include "texconv/gcm_formats.h"
#include "texconv/image_buffer.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using texconv_test::Bytes;
using texconv_test::MakeImage;

// An image of `width` x `height` texels whose texel i has colour colours[i % colours.size()].
ImageBuffer MakeColourImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& colours) {
    Bytes bytes(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
        std::memcpy(&bytes[i * 4], &colours[i % colours.size()], 4);
    }
    return MakeImage(bytes, width, height);
}

// The multiplier 0x10101 is odd, so the low 24 bits differ for any two i below 2^24, whatever the
// top byte adds. For example, i = 0 gives 0x00000005 and i = 1 gives 0x01010106. The capacity
// tests depend on this: n colours must need exactly n palette entries.
std::vector<uint32_t> DistinctColours(uint32_t n) {
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < n; ++i) colours.push_back(0x01000000u * (i % 7) + i * 0x10101u + 5);
    return colours;
}

TEST(ImageBufferTest, AllocateReplacesOwnedBufferAndFailureLeavesNoPixels) {
    ImageBuffer image;
    ASSERT_EQ(image.Allocate(32), 0);
    EXPECT_EQ(image.size, 32u);
    EXPECT_EQ(image.ownsPixels, 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.pixels) % 16, 0u);
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(image.pixels[i], 0);
    image.pixels[0] = 7;
    ASSERT_EQ(image.Allocate(8), 0);  // the old block is freed first (ASan would report the leak)
    // The 7 written above must be gone, since a new block starts zeroed like the first one.
    EXPECT_EQ(image.pixels[0], 0);
    EXPECT_EQ(image.size, 8u);

    // The 64-bit operand is needed because 1 << 33 does not fit a 32-bit int. A failed request
    // does not fall back to the 8-byte block held before: the image ends up with null pixels and
    // no ownership.
    EXPECT_EQ(image.Allocate(uint64_t{1} << 33), -1);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.ownsPixels, 0);
}

TEST(ImageBufferTest, BuffersAreEnteredInTheAllocationRegistry) {
    // Has to run before the first allocation, as the counts below are absolute and expect to start
    // from zero.
    InitAllocationRegistry();
    {
        ImageBuffer image;
        PaletteBuffer palette;
        ASSERT_EQ(image.Allocate(64), 0);
        ASSERT_EQ(palette.Allocate(4, 16), 0);
        EXPECT_EQ(CountRegisteredAllocations(), 2);
        ASSERT_EQ(image.Allocate(32), 0);  // the old block leaves the registry with its release
        EXPECT_EQ(CountRegisteredAllocations(), 2);
        // A move hands the block to another owner without allocating or releasing, so the count
        // stays at 2.
        ImageBuffer moved(std::move(image));
        EXPECT_EQ(CountRegisteredAllocations(), 2);
        ImageBuffer::Free(moved);
        // The block is already released here, so the ownership flag is cleared by hand before the
        // scope ends and the image no longer claims it. The one registration left is the
        // palette's, which goes when the scope closes.
        moved.ownsPixels = 0;
        EXPECT_EQ(CountRegisteredAllocations(), 1);
    }
    EXPECT_EQ(CountRegisteredAllocations(), 0);
    // The allocation service can also leave a block out of the registry.
    void* unregistered = AllocateZeroedBuffer(32, true);
    ASSERT_NE(unregistered, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(unregistered)[31], 0);
    EXPECT_EQ(CountRegisteredAllocations(), 0);
    // No buffer object owns this block, so it has to be released explicitly.
    AlignedFree(unregistered);
}

TEST(ImageBufferTest, HeaderCopyLeavesPixelsAndOwnership) {
    ImageBuffer source = MakeImage(Bytes(16), 2, 2, 77);
    source.level = 3;
    source.attributeA = 4;
    source.rowPitch = 8;
    source.reserved[1] = 9;
    source.mipmapped = 1;
    source.spare = 1;
    ImageBuffer copy;
    copy.CopyHeaderFrom(source);
    EXPECT_EQ(copy.pixels, nullptr);
    EXPECT_EQ(copy.ownsPixels, 0);
    // The size is copied although pixels stays null, so a non-zero size does not prove that an
    // image has storage.
    EXPECT_EQ(copy.size, 16u);
    EXPECT_EQ(copy.formatCode, 77u);
    EXPECT_EQ(copy.level, 3u);
    EXPECT_EQ(copy.attributeA, 4u);
    EXPECT_EQ(copy.rowPitch, 8u);
    EXPECT_EQ(copy.reserved[1], 9u);
    EXPECT_EQ(copy.mipmapped, 1);
    EXPECT_EQ(copy.spare, 1);
}

TEST(PaletteBufferTest, GetEntryAnswersOnlyHeldIndices) {
    PaletteBuffer palette;
    uint32_t out = 5;
    EXPECT_EQ(palette.GetEntry(0, out), -1);  // no storage
    // The variable started at 5, so a failed lookup must write zero and not just leave the output
    // alone.
    EXPECT_EQ(out, 0u);
    texconv_test::FillPalette(palette, Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 4);
    EXPECT_EQ(palette.GetEntry(1, out), 0);
    const uint8_t expected[4] = {5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(&out, expected, 4), 0);
    // Eight bytes in entries of 4 make two entries, so index 1 covers bytes 4 to 7 and index 2 is
    // one past the end.
    EXPECT_EQ(palette.GetEntry(2, out), -1);
}

TEST(PaletteBufferTest, IndexImageNumbersColoursInOrderOfFirstAppearance) {
    // Row 0: A B A, row 1: C A B.
    const std::vector<uint32_t> colours = {0x11111111, 0x22222222, 0x11111111, 0x33333333, 0x11111111, 0x22222222};
    ImageBuffer source = MakeColourImage(3, 2, colours);
    PaletteBuffer palette;
    ASSERT_EQ(palette.Allocate(4, 256), 0);
    ImageBuffer indices;
    ASSERT_EQ(palette.IndexImage(source, indices), 0);
    // A gets 0, B gets 1 and C, first met at the start of row 1, gets 2; later appearances reuse
    // the number already given.
    EXPECT_EQ(texconv_test::BytesOf(indices), (Bytes{0, 1, 0, 2, 0, 1}));
    EXPECT_EQ(palette.count, 3u);
    uint32_t entry = 0;
    palette.GetEntry(2, entry);
    EXPECT_EQ(entry, 0x33333333u);
    EXPECT_EQ(indices.width, 3u);
    EXPECT_EQ(indices.texelCount, 6u);
}

TEST(PaletteBufferTest, IndexImageReadsAndWritesRowsOfTheRowPitch) {
    // Width 5, row pitch 8: the source rows are 8 texels, positions 5 to 7 of each row are skipped and give 0.
    std::vector<uint32_t> colours;
    for (uint32_t row = 0; row < 2; ++row) {
        // The texels inside the width run from 0x100 to 0xA00, ten different colours. The filler
        // matches none of them, so reading it would add an eleventh palette entry.
        for (uint32_t j = 0; j < 8; ++j) colours.push_back(j < 5 ? 0x100u * (row * 5 + j + 1) : 0xDEADBEEF);
    }
    ImageBuffer source = MakeColourImage(8, 2, colours);
    source.width = 5;
    source.rowPitch = 8;
    PaletteBuffer palette;
    ASSERT_EQ(palette.Allocate(4, 256), 0);
    ImageBuffer indices;
    ASSERT_EQ(palette.IndexImage(source, indices), 0);
    EXPECT_EQ(texconv_test::BytesOf(indices), (Bytes{0, 1, 2, 3, 4, 0, 0, 0, 5, 6, 7, 8, 9, 0, 0, 0}));
    // The count covers whole pitched rows, 8 x 2 = 16, while width keeps the 5 visible columns.
    EXPECT_EQ(indices.texelCount, 16u);
    EXPECT_EQ(indices.width, 5u);
    EXPECT_EQ(palette.count, 10u);  // the skipped texels were never looked at

    // A source shorter than its rows is refused.
    source.size = 8 * 4 * 2 - 4;
    PaletteBuffer other;
    ASSERT_EQ(other.Allocate(4, 256), 0);
    // At 60 bytes the visible texels would still fit, as the second row's five end at byte 32 + 20
    // = 52. The refusal shows that complete rows of 8 texels are required, padding included.
    EXPECT_EQ(other.IndexImage(source, indices), -1);
    EXPECT_EQ(indices.pixels, nullptr);
}

TEST(PaletteBufferTest, IndexImageFailsOnePastCapacityAndKeepsColoursSoFar) {
    ImageBuffer exact = MakeColourImage(16, 16, DistinctColours(256));
    PaletteBuffer palette;
    ASSERT_EQ(palette.Allocate(4, 256), 0);
    ImageBuffer indices;
    ASSERT_EQ(palette.IndexImage(exact, indices), 0);
    EXPECT_EQ(palette.count, 256u);
    // The 256th colour takes index 255, the largest a one-byte index can hold.
    EXPECT_EQ(indices.pixels[255], 255);

    ImageBuffer tooMany = MakeColourImage(257, 1, DistinctColours(257));
    PaletteBuffer full;
    ASSERT_EQ(full.Allocate(4, 256), 0);
    // The 257th colour has no slot. The index image from the previous call is dropped, but the 256
    // colours already entered stay in the palette.
    EXPECT_EQ(full.IndexImage(tooMany, indices), -1);
    EXPECT_EQ(indices.pixels, nullptr);
    EXPECT_EQ(full.count, 256u);

    // A small palette fills up sooner; a palette without storage or with other entry sizes fails at once.
    PaletteBuffer small;
    ASSERT_EQ(small.Allocate(4, 16), 0);
    EXPECT_EQ(small.IndexImage(MakeColourImage(17, 1, DistinctColours(17)), indices), -1);
    EXPECT_EQ(small.count, 16u);
    PaletteBuffer none;
    EXPECT_EQ(none.IndexImage(exact, indices), -1);
    PaletteBuffer wide;
    // Has room for 256 colours, so the refusal comes from its 3-byte entries: the texels being
    // indexed are 4 bytes.
    ASSERT_EQ(wide.Allocate(3, 256), 0);
    EXPECT_EQ(wide.IndexImage(exact, indices), -1);
    ImageBuffer noPixels;
    EXPECT_EQ(palette.IndexImage(noPixels, indices), -1);
}

TEST(FormatTableTest, LookupStopsAtTheFirstMatchOrTheEndRow) {
    const FormatEntry* row = FindFormat(BmpFormatTable, 24);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->texelDescriptor, 3u);
    EXPECT_EQ(FindFormat(BmpFormatTable, 16), nullptr);
    // The end row only bounds the search, so asking for its own code gives no row.
    EXPECT_EQ(FindFormat(BmpFormatTable, kFormatTableEnd), nullptr);
    const FormatEntry* indexed = FindFormat(BmpFormatTable, 4);
    ASSERT_NE(indexed, nullptr);
    EXPECT_EQ(indexed->texelDescriptor, kIndexedTexels + 16);
    EXPECT_EQ(indexed->paletteEntrySize, 4u);
    EXPECT_EQ(indexed->encode, nullptr);

    // Formats the GCM family knows but does not convert have rows without operations.
    const FormatEntry* dxt = FindFormat(GcmFormatTable, 0x86);
    ASSERT_NE(dxt, nullptr);
    // A successful lookup does not mean the format can be converted; callers have to test the
    // operation pointer as well as the row.
    EXPECT_EQ(dxt->decode, nullptr);
    EXPECT_EQ(dxt->write, nullptr);
    EXPECT_EQ(GcmFormatTable.back().code, kFormatTableEnd);
}

}  // namespace
