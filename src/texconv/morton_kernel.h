// The Morton (Z order) reorder shared by the GCM, GNM and GXM families. Internal to the library.
//
// A square level of side 2^k is cut into quadrants down to 8 x 8 blocks; each whole block moves through the tile
// kernel (morton_tiles.h), smaller levels through the per-texel table (morton_texels.h).
#pragma once
#include "texconv/morton_texels.h"
#include "texconv/morton_tiles.h"

#include <cstdint>

namespace texconv {

// Visits the blocks of a Morton square of `side` whose data starts at texel `offset` and whose top-left corner is
// (column, row): fn(data offset in texels, column, row, texels of the block). Quarters of the data go to the
// quadrants top-left, then the one the order's first bit selects, the other one, and bottom-right.
template <MortonOrder O, typename BlockFn>
inline void ForEachMortonBlock(uint32_t side, uint64_t offset, uint32_t column, uint32_t row, BlockFn& fn) {
    if (side <= 8) {
        fn(offset, column, row, side * side);
        return;
    }
    const uint32_t half = side / 2;
    const uint64_t quarter = uint64_t{half} * half;
    const bool columnFirst = O == MortonOrder::kColumnFirst;
    ForEachMortonBlock<O>(half, offset, column, row, fn);
    ForEachMortonBlock<O>(half, offset + quarter, column + (columnFirst ? half : 0), row + (columnFirst ? 0 : half),
                          fn);
    ForEachMortonBlock<O>(half, offset + 2 * quarter, column + (columnFirst ? 0 : half),
                          row + (columnFirst ? half : 0), fn);
    ForEachMortonBlock<O>(half, offset + 3 * quarter, column + half, row + half, fn);
}

// Spreads the bits of x apart: bit i becomes bit 2i.
inline uint32_t SpreadBits(uint32_t x) {
    x &= 0x0000FFFFu;
    x = (x | x << 8) & 0x00FF00FFu;
    x = (x | x << 4) & 0x0F0F0F0Fu;
    x = (x | x << 2) & 0x33333333u;
    return (x | x << 1) & 0x55555555u;
}

// Visits the 8 x 8 blocks of a Morton square of `side` (at least 8) row of blocks by row of blocks: the rows being
// written stay eight at a time (rows a power-of-two pitch apart share cache sets, and the Morton order's sixteen or
// more would evict each other), while each block's data is one contiguous read. fn(data offset in texels, column,
// row).
template <MortonOrder O, typename BlockFn>
inline void ForEachWholeBlock(uint32_t side, BlockFn&& fn) {
    const uint32_t blocksPerSide = side / 8;
    for (uint32_t by = 0; by < blocksPerSide; ++by) {
        const uint32_t rowBits = O == MortonOrder::kColumnFirst ? SpreadBits(by) << 1 : SpreadBits(by);
        for (uint32_t bx = 0; bx < blocksPerSide; ++bx) {
            const uint32_t columnBits = O == MortonOrder::kColumnFirst ? SpreadBits(bx) : SpreadBits(bx) << 1;
            fn(uint64_t{rowBits | columnBits} * 64, bx * 8, by * 8);
        }
    }
}

// Levels of at least this many bytes no longer fit the caches: the data of the block kFetchAhead blocks further
// along the row of blocks is fetched while a block moves, since along a row the Morton data jumps about in a way no
// hardware prefetcher follows. Smaller levels are better off without the extra work.
constexpr uint64_t kFetchLevelBytes = uint64_t{4} << 20;
constexpr uint32_t kFetchAhead = 16;
// Levels of at least this many bytes are past the last-level cache: their rows may as well bypass it.
constexpr uint64_t kStreamLevelBytes = uint64_t{16} << 20;

// MortonToRows for levels of side 8 or more, row of blocks by row of blocks (see ForEachWholeBlock).
template <MortonOrder O, uint32_t B, bool kFetch>
inline void MortonBlocksToRows(const uint8_t* morton, uint8_t* rows, uint32_t side) {
    constexpr bool kColumnFirst = O == MortonOrder::kColumnFirst;
    // A block's column bits; the next column's come from adding one with the row bits set, so that the carry
    // passes over them.
    constexpr uint32_t kColumnMask = kColumnFirst ? 0x55555555u : 0xAAAAAAAAu;
    auto nextColumn = [](uint32_t bits) { return ((bits | ~kColumnMask) + 1) & kColumnMask; };
    const uint32_t blocksPerSide = side / 8;
    const uint64_t blockRowBytes = uint64_t{side} * 8 * B;
    for (uint32_t by = 0; by < blocksPerSide; ++by) {
        const uint32_t rowBits = kColumnFirst ? SpreadBits(by) << 1 : SpreadBits(by);
        uint8_t* const area = rows + by * blockRowBytes;
        uint32_t column = 0;
        uint32_t ahead = kColumnFirst ? SpreadBits(kFetchAhead) : SpreadBits(kFetchAhead) << 1;
        for (uint32_t bx = 0; bx < blocksPerSide; ++bx) {
#if DUN_TEXCONV_SSE2
            if constexpr (kFetch) {
                if (bx + kFetchAhead < blocksPerSide) {
                    const uint8_t* const later = morton + uint64_t{rowBits | ahead} * 64 * B;
                    for (uint32_t line = 0; line < 64 * B; line += 64) {
                        _mm_prefetch(reinterpret_cast<const char*>(later + line), _MM_HINT_T0);
                    }
                    ahead = nextColumn(ahead);
                }
            }
#endif
            ScatterBlock8x8<O, B>(morton + uint64_t{rowBits | column} * 64 * B, area + uint64_t{bx} * 8 * B, side);
            column = nextColumn(column);
        }
    }
}

#if DUN_TEXCONV_SSE2
// The pairs whose data is fetched while a group of eight moves start this many blocks further along (the group
// after next): one group ahead is less time than a fetch from memory takes.
constexpr uint32_t kPairsAhead = 16;

// Large levels of 1-byte texels, two rows of blocks at a time: a block's data and the data of the block below it
// lie within 256 bytes (row-first: the next 64; column-first: 128 further, after the block to the right), so the
// pair's lines are read while they are fetched together (one row of blocks would leave half of them to be fetched
// again later). The sixteen rows the pairs write, a power-of-two pitch apart, would evict each other from the
// first-level cache, so eight pairs are moved into a staging area first, which goes out 64 bytes per row.
//
// With `kStream` (destination 16-byte aligned) whole lines go out with non-temporal stores. A destination that does
// not start on a line (a heap block's usual 16 bytes in) has each row's 64 bytes straddle two lines; streaming those
// halves would send every line to memory in two partial writes, so each row's line is sent once the next group has
// filled its second part, and only a row's first and last part line go out as plain stores. Needs side >= 64.
template <MortonOrder O, bool kStream>
inline void BlockPairsToRows1(const uint8_t* morton, uint8_t* rows, uint32_t side) {
    constexpr bool kColumnFirst = O == MortonOrder::kColumnFirst;
    constexpr uint32_t kColumnMask = kColumnFirst ? 0x55555555u : 0xAAAAAAAAu;
    constexpr uint64_t kBelow = kColumnFirst ? 128 : 64;  // from a block's data to the data of the block below
    auto nextColumn = [](uint32_t bits) { return ((bits | ~kColumnMask) + 1) & kColumnMask; };
    auto move = [](uint8_t* to, const uint8_t* from, uint32_t bytes) {
        for (uint32_t q = 0; q < bytes; q += 16) tiles::Store(to + q, tiles::Load(from + q));
    };
    // Each staged row: the last 64 bytes of the group before, then this group's 64.
    constexpr uint32_t kStagedPitch = 128;
    alignas(64) uint8_t staged[16 * kStagedPitch];
    // Every row's bytes start this far into a line (side is a multiple of 64).
    const auto skew = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(rows) % 64);
    const uint32_t blocksPerSide = side / 8;
    for (uint32_t by = 0; by < blocksPerSide; by += 2) {
        const uint32_t rowBits = kColumnFirst ? SpreadBits(by) << 1 : SpreadBits(by);
        uint8_t* const area = rows + uint64_t{by} * 8 * side;
        uint32_t column = 0;
        uint32_t ahead = kColumnFirst ? SpreadBits(kPairsAhead) : SpreadBits(kPairsAhead) << 1;
        for (uint32_t bx = 0; bx < blocksPerSide; bx += 8) {
            for (uint32_t k = 0; k < 8 && bx + kPairsAhead + k < blocksPerSide; ++k) {
                const uint8_t* const later = morton + uint64_t{rowBits | ahead} * 64;
                _mm_prefetch(reinterpret_cast<const char*>(later), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(later + kBelow), _MM_HINT_T0);
                ahead = nextColumn(ahead);
            }
            for (uint32_t k = 0; k < 8; ++k) {
                const uint8_t* const block = morton + uint64_t{rowBits | column} * 64;
                ScatterBlock8x8<O, 1>(block, staged + 64 + k * 8, kStagedPitch);
                ScatterBlock8x8<O, 1>(block + kBelow, staged + 8 * kStagedPitch + 64 + k * 8, kStagedPitch);
                column = nextColumn(column);
            }
            const bool first = bx == 0, last = bx + 8 == blocksPerSide;
            for (uint32_t r = 0; r < 16; ++r) {
                uint8_t* const at = area + uint64_t{r} * side + bx * 8;  // where this group's 64 bytes go
                uint8_t* const row = staged + r * kStagedPitch;
                if constexpr (!kStream) {
                    move(at, row + 64, 64);
                    continue;
                } else {
                    if (skew == 0) {
                        for (uint32_t q = 0; q < 64; q += 16) {
                            _mm_stream_si128(reinterpret_cast<__m128i*>(at + q), tiles::Load(row + 64 + q));
                        }
                        continue;
                    }
                    if (first) {
                        move(at, row + 64, 64 - skew);  // the rest of a line the row before began
                    } else {
                        // The line ending (64 - skew) bytes into this group: the group before's last bytes and these.
                        for (uint32_t q = 0; q < 64; q += 16) {
                            _mm_stream_si128(reinterpret_cast<__m128i*>(at - skew + q), tiles::Load(row + 64 - skew + q));
                        }
                    }
                    if (last) {
                        move(at + 64 - skew, row + 128 - skew, skew);  // the start of a line the next row ends
                    } else {
                        move(row + 64 - skew, row + 128 - skew, skew);  // kept for the next group's line
                    }
                }
            }
        }
    }
    if constexpr (kStream) _mm_sfence();  // the streamed lines are in memory before anyone reads them
}
#endif

// A whole square level: Morton data to rows of `side` texels.
template <MortonOrder O, uint32_t B>
inline void MortonToRows(const uint8_t* morton, uint8_t* rows, uint32_t side) {
    if (side < 8) return ScatterBlock<O, B>(morton, rows, side, side * side);
    if (uint64_t{side} * side * B < kFetchLevelBytes) return MortonBlocksToRows<O, B, false>(morton, rows, side);
#if DUN_TEXCONV_SSE2
    if constexpr (B == 1) {
        if (uint64_t{side} * side >= kStreamLevelBytes) {
            if (reinterpret_cast<uintptr_t>(rows) % 16 == 0) return BlockPairsToRows1<O, true>(morton, rows, side);
            return BlockPairsToRows1<O, false>(morton, rows, side);
        }
    }
#endif
    MortonBlocksToRows<O, B, true>(morton, rows, side);
}

// A whole square level of 4-byte texels: rows of `side` texels to Morton data.
template <MortonOrder O>
inline void RowsToMorton4(const uint8_t* rows, uint8_t* morton, uint32_t side) {
    if (side < 8) return GatherBlock<O, 4>(morton, rows, side, side * side);
    ForEachWholeBlock<O>(side, [&](uint64_t offset, uint32_t column, uint32_t row) {
        GatherBlock8x8<O>(morton + offset * 4, rows + (uint64_t{row} * side + column) * 4, side);
    });
}

// MortonToRows for a texel size known at run time (1, 2 or 4 bytes); false for other sizes.
template <MortonOrder O>
inline bool MortonToRowsOfSize(uint32_t bytesPerTexel, const uint8_t* morton, uint8_t* rows, uint32_t side) {
    switch (bytesPerTexel) {
        case 1: MortonToRows<O, 1>(morton, rows, side); return true;
        case 2: MortonToRows<O, 2>(morton, rows, side); return true;
        case 4: MortonToRows<O, 4>(morton, rows, side); return true;
        default: return false;
    }
}

}  // namespace texconv
