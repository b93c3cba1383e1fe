// The Morton (Z order) reorder shared by the GCM, GNM and GXM families. Internal to the library.
//
// A square level of side 2^k is cut into quadrants down to 8 x 8 blocks; each block moves through a fixed table of
// 64 positions, so no texel position is computed per texel. The two orders differ only in which coordinate takes
// the even bits of a stored position: the column (GCM levels, GNM tiles) or the row (GXM levels).
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

namespace texconv {

enum class MortonOrder : uint8_t {
    kColumnFirst,  // bit 2i of a position is bit i of the column
    kRowFirst,     // bit 2i of a position is bit i of the row
};

struct MortonBlockMap {
    std::array<uint8_t, 64> column;
    std::array<uint8_t, 64> row;
};

// Column and row of each stored position of an 8 x 8 block. Positions below s^2 cover the top-left s x s square,
// so the same map serves the sides 2 and 4.
constexpr MortonBlockMap MakeMortonBlockMap(MortonOrder order) {
    MortonBlockMap map{};
    for (uint32_t m = 0; m < 64; ++m) {
        const uint32_t even = (m & 1) | ((m >> 1) & 2) | ((m >> 2) & 4);
        const uint32_t odd = ((m >> 1) & 1) | ((m >> 2) & 2) | ((m >> 3) & 4);
        map.column[m] = static_cast<uint8_t>(order == MortonOrder::kColumnFirst ? even : odd);
        map.row[m] = static_cast<uint8_t>(order == MortonOrder::kColumnFirst ? odd : even);
    }
    return map;
}

template <MortonOrder O>
inline constexpr MortonBlockMap kMortonBlockMap = MakeMortonBlockMap(O);

// Moves the first `texels` texels of a block in Morton order into a row-major area of `pitch` texels.
template <MortonOrder O, uint32_t B>
inline void ScatterBlock(const uint8_t* morton, uint8_t* area, uint64_t pitch, uint32_t texels = 64) {
    constexpr const MortonBlockMap& map = kMortonBlockMap<O>;
    for (uint32_t m = 0; m < texels; ++m) {
        std::memcpy(area + (map.row[m] * pitch + map.column[m]) * B, morton + uint64_t{m} * B, B);
    }
}

// The inverse: reads the block from a row-major area and stores it in Morton order.
template <MortonOrder O, uint32_t B>
inline void GatherBlock(uint8_t* morton, const uint8_t* area, uint64_t pitch, uint32_t texels = 64) {
    constexpr const MortonBlockMap& map = kMortonBlockMap<O>;
    for (uint32_t m = 0; m < texels; ++m) {
        std::memcpy(morton + uint64_t{m} * B, area + (map.row[m] * pitch + map.column[m]) * B, B);
    }
}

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
        ScatterBlock<O, B>(morton + offset * B, rows + (uint64_t{row} * side + column) * B, side, texels);
    };
    ForEachMortonBlock<O>(side, 0, 0, 0, move);
}

// A whole square level: rows of `side` texels to Morton data.
template <MortonOrder O, uint32_t B>
inline void RowsToMorton(const uint8_t* rows, uint8_t* morton, uint32_t side) {
    auto move = [&](uint64_t offset, uint32_t column, uint32_t row, uint32_t texels) {
        GatherBlock<O, B>(morton + offset * B, rows + (uint64_t{row} * side + column) * B, side, texels);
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
