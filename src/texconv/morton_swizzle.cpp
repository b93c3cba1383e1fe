/*
 * Turns column-bit-first Morton data into rows and, for 4-byte 8 x 8 blocks, rows back into Morton
 * data. Each function tests sizes and buffers before it passes raw pointers to the templates in
 * texconv, because the block moves there check no bounds themselves. Failure is -1, success 0.
 */
#include "texconv/morton_swizzle.h"

#include "texconv/morton_kernel.h"
#include "texconv/texel_codec.h"

using texconv::MortonOrder;

namespace {

// Position 6 (binary 110) is column 2, row 1: bits 0 and 2 give the column, bit 1 the row.
constexpr MortonOrder kGcmOrder = MortonOrder::kColumnFirst;

// Bytes a row-major 8 x 8 area of `pitch` texels spans.
uint64_t BlockAreaBytes(uint32_t bytesPerTexel, uint32_t pitch) { return (uint64_t{pitch} * 7 + 8) * bytesPerTexel; }

}  // namespace

int32_t UnswizzleSquare(uint32_t bytesPerTexel, uint32_t side, const ImageBuffer& source, ImageBuffer& destination) {
    if (side < 4 || side > 4096 || !texconv::IsPowerOfTwo(side)) return -1;
    const uint64_t bytes = texconv::Area(side, side) * bytesPerTexel;
    if (!texconv::Holds(source, bytes) || !texconv::Holds(destination, bytes)) return -1;
    return texconv::MortonToRowsOfSize<kGcmOrder>(bytesPerTexel, source.pixels, destination.pixels, side) ? 0 : -1;
}

int32_t ScatterMortonBlock(uint32_t bytesPerTexel, std::span<const uint8_t> block, std::span<uint8_t> area,
                           uint32_t pitch) {
    // The last row needs only its 8 texels, not a full pitch: pitch 16 at 4 bytes needs (16 * 7 +
    // 8) * 4 = 480 bytes.
    if (pitch < 8 || block.size() < uint64_t{64} * bytesPerTexel ||
        area.size() < BlockAreaBytes(bytesPerTexel, pitch)) {
        return -1;
    }
    switch (bytesPerTexel) {
        case 1: texconv::ScatterBlock8x8<kGcmOrder, 1>(block.data(), area.data(), pitch); return 0;
        case 2: texconv::ScatterBlock8x8<kGcmOrder, 2>(block.data(), area.data(), pitch); return 0;
        case 4: texconv::ScatterBlock8x8<kGcmOrder, 4>(block.data(), area.data(), pitch); return 0;
        default: return -1;
    }
}

int32_t GatherMortonBlock8x8(std::span<uint8_t> block, std::span<const uint8_t> area, uint32_t pitch) {
    if (pitch < 8 || block.size() < 256 || area.size() < BlockAreaBytes(4, pitch)) return -1;
    texconv::GatherBlock8x8<kGcmOrder>(block.data(), area.data(), pitch);
    return 0;
}
