// The two Morton orders and the per-texel move of one block through a table of its positions. Internal to the
// library: blocks smaller than 8 x 8, processors without a tile kernel (morton_tiles.h), and the reference the
// tile kernels are tested against.
//
// The two orders differ only in which coordinate takes the even bits of a stored position: the column (GCM
// levels, GNM tiles) or the row (GXM levels).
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

}  // namespace texconv
