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

// A whole square level: Morton data to rows of `side` texels.
template <MortonOrder O, uint32_t B>
inline void MortonToRows(const uint8_t* morton, uint8_t* rows, uint32_t side) {
    auto move = [&](uint64_t offset, uint32_t column, uint32_t row, uint32_t texels) {
        uint8_t* area = rows + (uint64_t{row} * side + column) * B;
        if (texels == 64) {
            ScatterBlock8x8<O, B>(morton + offset * B, area, side);
        } else {
            ScatterBlock<O, B>(morton + offset * B, area, side, texels);
        }
    };
    ForEachMortonBlock<O>(side, 0, 0, 0, move);
}

// A whole square level of 4-byte texels: rows of `side` texels to Morton data.
template <MortonOrder O>
inline void RowsToMorton4(const uint8_t* rows, uint8_t* morton, uint32_t side) {
    auto move = [&](uint64_t offset, uint32_t column, uint32_t row, uint32_t texels) {
        const uint8_t* area = rows + (uint64_t{row} * side + column) * 4;
        if (texels == 64) {
            GatherBlock8x8<O>(morton + offset * 4, area, side);
        } else {
            GatherBlock<O, 4>(morton + offset * 4, area, side, texels);
        }
    };
    ForEachMortonBlock<O>(side, 0, 0, 0, move);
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
