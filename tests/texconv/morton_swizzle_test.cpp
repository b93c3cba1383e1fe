/*
 * Checks that square Morton-ordered levels are rearranged into plain rows with the column bits in
 * the even positions of the stored index. Most tests store values derived from each texel's own
 * stored position, so an unswizzled image shows directly where its texels came from. Those values
 * are compared with literal results for small cases and with MortonPosition, which works out the
 * same map arithmetically, for larger ones. The remaining tests cover refused arguments and the 8
 * x 8 block moves between Morton order and a pitched area.
 */
#include "texconv/morton_swizzle.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using texconv_test::Bytes;
using texconv_test::MakeImage;
using texconv_test::MortonPosition;

// Unswizzles a level of 4-byte texels whose stored texel m holds the value m, through the given buffers.
void UnswizzleCounting(uint32_t side, ImageBuffer& source, ImageBuffer& rows) {
    // The source must hold at least side * side * 4 bytes. Afterwards rows[y * side + x] is the
    // stored position that texel came from; anything beyond side * side texels in either buffer is
    // left from earlier use.
    auto* stored = reinterpret_cast<uint32_t*>(source.pixels);
    for (uint32_t m = 0; m < side * side; ++m) stored[m] = m;
    EXPECT_EQ(UnswizzleSquare(4, side, source, rows), 0);
}

TEST(MortonSwizzleTest, FourByFourLevelGoesColumnBitFirst) {
    Bytes stored(16);
    for (uint8_t i = 0; i < 16; ++i) stored[i] = i;
    ImageBuffer source = MakeImage(stored, 4, 4);
    ImageBuffer rows = MakeImage(Bytes(16), 4, 4);
    ASSERT_EQ(UnswizzleSquare(1, 4, source, rows), 0);
    // Column 2 of row 0 has x = 2, whose bit 1 moves to bit 2 of the stored position, giving 4.
    // Column 0 of row 1 has y = 1, which moves to bit 1, giving 2.
    EXPECT_EQ(texconv_test::BytesOf(rows), (Bytes{0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15}));
}

TEST(MortonSwizzleTest, SixteenBySixteenQuartersGoTopRightBeforeBottomLeft) {
    ImageBuffer source = MakeImage(Bytes(16 * 16 * 4), 16, 16);
    ImageBuffer rows = MakeImage(Bytes(16 * 16 * 4), 16, 16);
    UnswizzleCounting(16, source, rows);
    const auto* texels = reinterpret_cast<const uint32_t*>(rows.pixels);
    // Each 8 x 8 quarter holds 64 texels. Bit 3 of the column becomes bit 6 of the position (64)
    // and bit 3 of the row becomes bit 7 (128), so the bottom right quarter starts at 192.
    EXPECT_EQ(texels[0 * 16 + 8], 64u);
    EXPECT_EQ(texels[8 * 16 + 0], 128u);
    EXPECT_EQ(texels[8 * 16 + 8], 192u);
}

TEST(MortonSwizzleTest, EverySideMatchesTheColumnFirstPositionMap) {
    // Above 8 x 8 every side takes the same quadrant steps, so 256 (four levels of them) shows what 4096 would.
    constexpr uint32_t kLargestSide = 256;
    ImageBuffer source, rows;  // sized for the largest side, shared by every side
    ASSERT_EQ(source.Allocate(uint64_t{kLargestSide} * kLargestSide * 4), 0);
    ASSERT_EQ(rows.Allocate(source.size), 0);
    for (uint32_t side = 4; side <= kLargestSide; side *= 2) {
        SCOPED_TRACE(side);
        UnswizzleCounting(side, source, rows);
        const auto* texels = reinterpret_cast<const uint32_t*>(rows.pixels);
        // Mismatches are counted and checked once per side; an expectation per texel could print
        // up to 65536 failures at side 256.
        uint32_t mismatches = 0;
        for (uint32_t y = 0; y < side; ++y) {
            for (uint32_t x = 0; x < side; ++x) mismatches += texels[y * side + x] != MortonPosition(x, y, true);
        }
        EXPECT_EQ(mismatches, 0u);
        // The row-first map must not fit: it would mean the two orders were swapped.
        EXPECT_NE(texels[1], MortonPosition(1, 0, false));
    }
}

TEST(MortonSwizzleTest, NarrowTexelsMoveWholeWithTheirByteOrder) {
    for (uint32_t bytesPerTexel : {1u, 2u}) {
        SCOPED_TRACE(bytesPerTexel);
        const uint32_t side = 32;
        Bytes stored(side * side * bytesPerTexel);
        for (uint32_t m = 0; m < side * side; ++m) {
            // The first byte is the low byte of m and repeats every 256 stored texels. With 2-byte
            // texels the second byte is 0x80 to 0x83 and tells the four quarters apart: m = 700
            // (0x2BC) is stored as 0xBC, 0x82.
            stored[m * bytesPerTexel] = static_cast<uint8_t>(m);
            if (bytesPerTexel == 2) stored[m * 2 + 1] = static_cast<uint8_t>(0x80 | m >> 8);
        }
        ImageBuffer source = MakeImage(stored, side, side);
        ImageBuffer rows = MakeImage(Bytes(stored.size()), side, side);
        ASSERT_EQ(UnswizzleSquare(bytesPerTexel, side, source, rows), 0);
        for (uint32_t y = 0; y < side; ++y) {
            for (uint32_t x = 0; x < side; ++x) {
                const uint32_t m = MortonPosition(x, y, true);
                const uint8_t* texel = rows.pixels + (y * side + x) * bytesPerTexel;
                ASSERT_EQ(texel[0], static_cast<uint8_t>(m));
                if (bytesPerTexel == 2) {
                    ASSERT_EQ(texel[1], static_cast<uint8_t>(0x80 | m >> 8));
                }
            }
        }
    }
}

TEST(MortonSwizzleTest, RefusesUnsupportedSizesAndShortBuffers) {
    // Both buffers hold 32768 bytes, more than sides 2, 24 and 16 need below, so those refusals
    // come from the side or texel size and not from lack of room.
    ImageBuffer big = MakeImage(Bytes(8192 * 4), 64, 64);
    ImageBuffer out = MakeImage(Bytes(8192 * 4), 64, 64);
    EXPECT_EQ(UnswizzleSquare(4, 2, big, out), -1);   // below the smallest side
    EXPECT_EQ(UnswizzleSquare(4, 24, big, out), -1);  // not a power of two
    EXPECT_EQ(UnswizzleSquare(3, 16, big, out), -1);  // texel size
    EXPECT_EQ(UnswizzleSquare(4, 8192, big, out), -1);
    // One byte short of the 16384 that a 64 x 64 level of 4-byte texels takes.
    ImageBuffer shortSource = MakeImage(Bytes(64 * 64 * 4 - 1), 64, 64);
    EXPECT_EQ(UnswizzleSquare(4, 64, shortSource, out), -1);
    ImageBuffer empty;
    EXPECT_EQ(UnswizzleSquare(1, 4, empty, out), -1);
}

TEST(MortonSwizzleTest, GatherThenScatterRestoresABlockInAPitchedArea) {
    // Wider than the block by 5 texels, so rows start 52 bytes apart while a block row covers 32
    // bytes. Confusing the pitch with the block width would misplace every row after the first.
    const uint32_t pitch = 13;
    Bytes area(pitch * 8 * 4);
    for (std::size_t i = 0; i < area.size(); ++i) area[i] = static_cast<uint8_t>(i * 7 + 1);
    Bytes block(256);
    ASSERT_EQ(GatherMortonBlock8x8(block, area, pitch), 0);
    // Stored position 2 is column 0, row 1.
    EXPECT_EQ(std::memcmp(&block[2 * 4], &area[pitch * 4], 4), 0);
    Bytes restored(area.size(), 0);
    ASSERT_EQ(ScatterMortonBlock(4, block, restored, pitch), 0);
    for (uint32_t y = 0; y < 8; ++y) {
        EXPECT_EQ(std::memcmp(&restored[y * pitch * 4], &area[y * pitch * 4], 32), 0);
    }
    // The area has to reach the end of the block's last row, 7 * 52 + 32 = 396 bytes, and this
    // span stops at 395. The calls after it give a block one byte under 256 and a pitch narrower
    // than the 8 texels of a row.
    EXPECT_EQ(GatherMortonBlock8x8(block, std::span<const uint8_t>(area).first(pitch * 7 * 4 + 31), pitch), -1);
    EXPECT_EQ(ScatterMortonBlock(4, std::span<const uint8_t>(block).first(255), restored, pitch), -1);
    EXPECT_EQ(ScatterMortonBlock(4, block, restored, 7), -1);
}

}  // namespace
