// The tile kernels against the per-texel block moves (texconv/morton_texels.h), which serve as the reference: same
// bytes for every order, texel size and level side, and nothing written outside a block's area.
#include "texconv/gxm_swizzle.h"
#include "texconv/morton_kernel.h"
#include "texconv/morton_swizzle.h"
#include "texconv_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>

namespace {

using texconv::MortonOrder;
using texconv_test::Bytes;
using texconv_test::MakeImage;

Bytes RandomBytes(std::size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// A whole level through the per-texel moves only.
template <MortonOrder O, uint32_t B>
Bytes ReferenceUnswizzle(const Bytes& morton, uint32_t side) {
    Bytes rows(morton.size());
    auto move = [&](uint64_t offset, uint32_t column, uint32_t row, uint32_t texels) {
        texconv::ScatterBlock<O, B>(morton.data() + offset * B, rows.data() + (uint64_t{row} * side + column) * B, side,
                                    texels);
    };
    texconv::ForEachMortonBlock<O>(side, 0, 0, 0, move);
    return rows;
}

template <MortonOrder O>
Bytes ReferenceSwizzle4(const Bytes& rows, uint32_t side) {
    Bytes morton(rows.size());
    auto move = [&](uint64_t offset, uint32_t column, uint32_t row, uint32_t texels) {
        texconv::GatherBlock<O, 4>(morton.data() + offset * 4, rows.data() + (uint64_t{row} * side + column) * 4, side,
                                   texels);
    };
    texconv::ForEachMortonBlock<O>(side, 0, 0, 0, move);
    return morton;
}

template <uint32_t B>
void ExpectLevelsMatchTheReference() {
    for (uint32_t side = 4; side <= 128; side *= 2) {
        SCOPED_TRACE(testing::Message() << B << "-byte texels, side " << side);
        const Bytes stored = RandomBytes(uint64_t{side} * side * B, side * 10 + B);
        ImageBuffer source = MakeImage(stored, side, side);
        ImageBuffer rows = MakeImage(Bytes(stored.size()), side, side);
        ASSERT_EQ(UnswizzleSquare(B, side, source, rows), 0);
        EXPECT_EQ(texconv_test::BytesOf(rows), (ReferenceUnswizzle<MortonOrder::kColumnFirst, B>(stored, side)));
        ASSERT_EQ(GxmUnswizzleSquare(B, side, source, rows), 0);
        EXPECT_EQ(texconv_test::BytesOf(rows), (ReferenceUnswizzle<MortonOrder::kRowFirst, B>(stored, side)));
        if constexpr (B == 4) {
            ImageBuffer morton = MakeImage(Bytes(stored.size()), side, side);
            ASSERT_EQ(GxmSwizzleSquare(side, source, morton), 0);
            EXPECT_EQ(texconv_test::BytesOf(morton), ReferenceSwizzle4<MortonOrder::kRowFirst>(stored, side));
        }
    }
}

TEST(MortonTilesTest, WholeLevelsMatchThePerTexelMovesInBothOrders) {
    ExpectLevelsMatchTheReference<1>();
    ExpectLevelsMatchTheReference<2>();
    ExpectLevelsMatchTheReference<4>();
}

// The path of levels of 4 MiB and more, which fetches the data of blocks ahead of their moves, on a small level:
// the bytes stay the same.
template <MortonOrder O, uint32_t B>
void ExpectFetchingPathMatchesTheReference() {
    constexpr uint32_t kSide = 128;
    SCOPED_TRACE(testing::Message() << B << "-byte texels");
    const Bytes stored = RandomBytes(uint64_t{kSide} * kSide * B, B);
    Bytes rows(stored.size());
    texconv::MortonBlocksToRows<O, B, true>(stored.data(), rows.data(), kSide);
    EXPECT_EQ(rows, (ReferenceUnswizzle<O, B>(stored, kSide)));
}

TEST(MortonTilesTest, TheFetchingPathMatchesThePerTexelMovesInBothOrders) {
    ExpectFetchingPathMatchesTheReference<MortonOrder::kColumnFirst, 1>();
    ExpectFetchingPathMatchesTheReference<MortonOrder::kColumnFirst, 4>();
    ExpectFetchingPathMatchesTheReference<MortonOrder::kRowFirst, 2>();
    ExpectFetchingPathMatchesTheReference<MortonOrder::kRowFirst, 4>();
}

#if DUN_TEXCONV_SSE2
// The path of the largest 1-byte levels (16 MiB and more), on small ones: pairs of block rows through a staging
// area, with plain and with non-temporal stores, the destination starting at every 16-byte step into a line (the
// streamed lines then join two groups' bytes); the bytes just before and after the level keep their values.
template <MortonOrder O>
void ExpectBlockPairsMatchThePerTexelMoves() {
    for (const uint32_t side : {64u, 128u}) {
        const Bytes stored = RandomBytes(uint64_t{side} * side, side);
        const Bytes expected = ReferenceUnswizzle<O, 1>(stored, side);
        for (const bool stream : {false, true}) {
            for (const uint32_t skew : {0u, 16u, 32u, 48u}) {
                SCOPED_TRACE(testing::Message() << "side " << side << (stream ? ", streamed" : ", plain") << ", "
                                                << skew << " bytes into a line");
                alignas(64) static uint8_t buffer[64 + 128 * 128 + 64];
                std::memset(buffer, 0xA5, sizeof buffer);
                uint8_t* const rows = buffer + 64 + skew;
                if (stream) {
                    texconv::BlockPairsToRows1<O, true>(stored.data(), rows, side);
                } else {
                    texconv::BlockPairsToRows1<O, false>(stored.data(), rows, side);
                }
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rows));
                const auto untouched = [](uint8_t b) { return b == 0xA5; };
                EXPECT_TRUE(std::all_of(buffer, rows, untouched));
                EXPECT_TRUE(std::all_of(rows + expected.size(), std::end(buffer), untouched));
            }
        }
    }
}

TEST(MortonTilesTest, BlockPairsMatchThePerTexelMovesInBothOrders) {
    {
        SCOPED_TRACE("row-first");
        ExpectBlockPairsMatchThePerTexelMoves<MortonOrder::kRowFirst>();
    }
    {
        SCOPED_TRACE("column-first");
        ExpectBlockPairsMatchThePerTexelMoves<MortonOrder::kColumnFirst>();
    }
}
#endif

// One block into a wider area: the texels land where the per-texel move puts them and the bytes between the
// block's rows (and after its last row) keep their values.
TEST(MortonTilesTest, SingleBlocksInAPitchedAreaTouchOnlyTheBlock) {
    constexpr uint32_t kPitch = 21;
    for (const uint32_t bytesPerTexel : {1u, 2u, 4u}) {
        SCOPED_TRACE(bytesPerTexel);
        const Bytes block = RandomBytes(64 * bytesPerTexel, bytesPerTexel);
        const Bytes background = RandomBytes((kPitch * 8 + 5) * bytesPerTexel, 99);
        Bytes area = background;
        ASSERT_EQ(ScatterMortonBlock(bytesPerTexel, block, area, kPitch), 0);
        Bytes expected = background;
        switch (bytesPerTexel) {
            case 1: texconv::ScatterBlock<MortonOrder::kColumnFirst, 1>(block.data(), expected.data(), kPitch); break;
            case 2: texconv::ScatterBlock<MortonOrder::kColumnFirst, 2>(block.data(), expected.data(), kPitch); break;
            default: texconv::ScatterBlock<MortonOrder::kColumnFirst, 4>(block.data(), expected.data(), kPitch); break;
        }
        EXPECT_EQ(area, expected);
    }
    const Bytes area = RandomBytes((kPitch * 8 + 5) * 4, 7);
    Bytes gathered(256 + 16, 0xAB);
    ASSERT_EQ(GatherMortonBlock8x8(gathered, area, kPitch), 0);
    Bytes expected(256 + 16, 0xAB);
    texconv::GatherBlock<MortonOrder::kColumnFirst, 4>(expected.data(), area.data(), kPitch);
    EXPECT_EQ(gathered, expected);
}

}  // namespace
