/*
 * Checks the conversion between plain rows and the Morton order whose lowest position bit comes
 * from the row number. GxmUnswizzleSquare takes a texel size and a side, GxmSwizzleSquare only a
 * side, and both write into a buffer that the caller has already allocated. Several tests fill the
 * source with its own positions, so each output texel tells where it was read from; the results
 * are compared with fixed lists or with MortonPosition. One test sets them beside UnswizzleSquare,
 * whose order takes the column bit first.
 */
#include "texconv/gxm_swizzle.h"
#include "texconv/morton_swizzle.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using texconv_test::Bytes;
using texconv_test::BytesOf;
using texconv_test::MakeImage;
using texconv_test::MortonPosition;

TEST(GxmSwizzleTest, SmallLevelsGoRowBitFirst) {
    // Bits 0 and 2 of a position form the row, bits 1 and 3 the column. Position 6 is binary 0110,
    // so row 2 and column 1, which is why the third row reads 4, 6, 12, 14.
    Bytes stored(16);
    for (uint8_t i = 0; i < 16; ++i) stored[i] = i;
    ImageBuffer source = MakeImage(stored, 4, 4);
    ImageBuffer rows = MakeImage(Bytes(16), 4, 4);
    ASSERT_EQ(GxmUnswizzleSquare(1, 4, source, rows), 0);
    EXPECT_EQ(BytesOf(rows), (Bytes{0, 2, 8, 10, 1, 3, 9, 11, 4, 6, 12, 14, 5, 7, 13, 15}));

    // The second stored texel, b, lands below a and not beside it.
    ImageBuffer two = MakeImage({'a', 'b', 'c', 'd'}, 2, 2);
    ImageBuffer twoRows = MakeImage(Bytes(4), 2, 2);
    ASSERT_EQ(GxmUnswizzleSquare(1, 2, two, twoRows), 0);
    EXPECT_EQ(BytesOf(twoRows), (Bytes{'a', 'c', 'b', 'd'}));
}

TEST(GxmSwizzleTest, SixteenBySixteenQuartersGoBottomLeftBeforeTopRight) {
    ImageBuffer source;
    source.Allocate(16 * 16 * 4);
    auto* stored = reinterpret_cast<uint32_t*>(source.pixels);
    // Each 8 x 8 quarter takes 64 consecutive positions. Position 64 sets only bit 6, which is bit
    // 3 of the row, so it belongs to row 8, column 0.
    for (uint32_t m = 0; m < 256; ++m) stored[m] = m;
    ImageBuffer rows;
    rows.Allocate(source.size);
    ASSERT_EQ(GxmUnswizzleSquare(4, 16, source, rows), 0);
    const auto* texels = reinterpret_cast<const uint32_t*>(rows.pixels);
    EXPECT_EQ(texels[8 * 16 + 0], 64u);
    EXPECT_EQ(texels[0 * 16 + 8], 128u);
    EXPECT_EQ(texels[8 * 16 + 8], 192u);
}

TEST(GxmSwizzleTest, EverySideSwizzlesToTheRowFirstMapAndBack) {
    // Above 8 x 8 every side takes the same quadrant steps, so 256 (four levels of them) shows what 4096 would.
    // One set of buffers of the largest side serves every side.
    constexpr uint32_t kLargestSide = 256;
    const uint64_t largest = uint64_t{kLargestSide} * kLargestSide * 4;
    ImageBuffer rows, morton;
    ASSERT_EQ(rows.Allocate(largest), 0);
    ASSERT_EQ(morton.Allocate(largest), 0);
    // Both typed views point into the buffers above, so neither buffer may be allocated again
    // inside the loop.
    auto* in = reinterpret_cast<uint32_t*>(rows.pixels);
    const auto* stored = reinterpret_cast<const uint32_t*>(morton.pixels);
    for (uint32_t side = 2; side <= kLargestSide; side *= 2) {
        SCOPED_TRACE(side);
        for (uint32_t i = 0; i < side * side; ++i) in[i] = i;
        ASSERT_EQ(GxmSwizzleSquare(side, rows, morton), 0);
        uint32_t mismatches = 0;
        for (uint32_t y = 0; y < side; ++y) {
            // Row and column bits never occupy the same place in a position, so the two parts can
            // be worked out separately and joined with OR. For x = 1 and y = 1 they are 2 and 1,
            // giving position 3.
            const uint32_t rowBits = MortonPosition(0, y, false);
            for (uint32_t x = 0; x < side; ++x) mismatches += stored[rowBits | MortonPosition(x, 0, false)] != y * side + x;
        }
        EXPECT_EQ(mismatches, 0u);
        // Back to rows over the cleared source: texel i must be i again.
        std::memset(rows.pixels, 0, uint64_t{side} * side * 4);
        ASSERT_EQ(GxmUnswizzleSquare(4, side, morton, rows), 0);
        uint32_t wrong = 0;
        for (uint32_t i = 0; i < side * side; ++i) wrong += in[i] != i;
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(GxmSwizzleTest, TheTwoOrdersAreEachOthersTranspose) {
    // Each family's unswizzle fits its own position map and not the other one's.
    for (uint32_t side = 4; side <= 256; side *= 2) {
        SCOPED_TRACE(side);
        ImageBuffer source;
        source.Allocate(uint64_t{side} * side * 4);
        auto* stored = reinterpret_cast<uint32_t*>(source.pixels);
        for (uint32_t m = 0; m < side * side; ++m) stored[m] = m;
        ImageBuffer gxmRows, gcmRows;
        gxmRows.Allocate(source.size);
        gcmRows.Allocate(source.size);
        ASSERT_EQ(GxmUnswizzleSquare(4, side, source, gxmRows), 0);
        ASSERT_EQ(UnswizzleSquare(4, side, source, gcmRows), 0);
        const auto* gxm = reinterpret_cast<const uint32_t*>(gxmRows.pixels);
        const auto* gcm = reinterpret_cast<const uint32_t*>(gcmRows.pixels);
        uint32_t gxmOwn = 0, gcmOwn = 0, transposed = 0;
        for (uint32_t y = 0; y < side; ++y) {
            for (uint32_t x = 0; x < side; ++x) {
                gxmOwn += gxm[y * side + x] == MortonPosition(x, y, false);
                gcmOwn += gcm[y * side + x] == MortonPosition(x, y, true);
                // Swapping row and column turns one order into the other: both gxm at x = 1, y = 0
                // and gcm at x = 0, y = 1 hold 2.
                transposed += gxm[y * side + x] == gcm[x * side + y];
            }
        }
        EXPECT_EQ(gxmOwn, side * side);
        EXPECT_EQ(gcmOwn, side * side);
        EXPECT_EQ(transposed, side * side);
        // The orders agree on the diagonal, so the difference is checked at texel 1, where gxm
        // holds 2 and gcm holds 1.
        EXPECT_NE(gxm[1], MortonPosition(1, 0, true));
        EXPECT_NE(gcm[1], MortonPosition(1, 0, false));
    }
}

// A texel moves as one unit: the pair 0x21, 0x22 goes to the start of the second row with its
// bytes unswapped.
TEST(GxmSwizzleTest, TwoByteTexelsKeepTheirByteOrder) {
    ImageBuffer source = MakeImage({0x11, 0x12, 0x21, 0x22, 0x31, 0x32, 0x41, 0x42}, 2, 2);
    ImageBuffer rows = MakeImage(Bytes(8), 2, 2);
    ASSERT_EQ(GxmUnswizzleSquare(2, 2, source, rows), 0);
    EXPECT_EQ(BytesOf(rows), (Bytes{0x11, 0x12, 0x31, 0x32, 0x21, 0x22, 0x41, 0x42}));
}

TEST(GxmSwizzleTest, RefusesUnsupportedSizesAndShortBuffers) {
    // These buffers are large enough for sides 1, 12 and 8, so those calls have to fail on the
    // side or the texel size alone: 12 is no power of two, and 3-byte texels are not supported.
    ImageBuffer big = MakeImage(Bytes(64 * 64 * 4), 64, 64);
    ImageBuffer out = MakeImage(Bytes(64 * 64 * 4), 64, 64);
    EXPECT_EQ(GxmUnswizzleSquare(4, 1, big, out), -1);
    EXPECT_EQ(GxmUnswizzleSquare(4, 12, big, out), -1);
    EXPECT_EQ(GxmUnswizzleSquare(3, 8, big, out), -1);
    EXPECT_EQ(GxmSwizzleSquare(8192, big, out), -1);
    // One texel short, with a source of full size, so this failure comes from the destination.
    ImageBuffer shortOut = MakeImage(Bytes(64 * 64 * 4 - 4), 64, 64);
    EXPECT_EQ(GxmSwizzleSquare(64, big, shortOut), -1);
    ImageBuffer empty;
    EXPECT_EQ(GxmUnswizzleSquare(1, 2, empty, out), -1);
}

}  // namespace
