/*
 * Converts square textures between Morton order and plain rows for 32-bit and smaller texels. Both
 * directions pass one shared check before the kernel runs, so a refused call writes no texel.
 */
#include "texconv/gxm_swizzle.h"

#include "texconv/morton_kernel.h"
#include "texconv/texel_codec.h"

using texconv::MortonOrder;

namespace {

constexpr MortonOrder kGxmOrder = MortonOrder::kRowFirst;

bool GxmSquareFits(uint32_t bytesPerTexel, uint32_t side, const ImageBuffer& source, const ImageBuffer& destination) {
    if (side < 2 || side > 4096 || !texconv::IsPowerOfTwo(side)) return false;
    // The texel size itself is not checked here: 3 can pass, and the unswizzle then fails in the
    // kernel's switch.
    const uint64_t bytes = texconv::Area(side, side) * bytesPerTexel;
    return texconv::Holds(source, bytes) && texconv::Holds(destination, bytes);
}

}  // namespace

int32_t GxmUnswizzleSquare(uint32_t bytesPerTexel, uint32_t side, const ImageBuffer& source, ImageBuffer& destination) {
    if (!GxmSquareFits(bytesPerTexel, side, source, destination)) return -1;
    return texconv::MortonToRowsOfSize<kGxmOrder>(bytesPerTexel, source.pixels, destination.pixels, side) ? 0 : -1;
}

int32_t GxmSwizzleSquare(uint32_t side, const ImageBuffer& source, ImageBuffer& destination) {
    if (!GxmSquareFits(4, side, source, destination)) return -1;
    texconv::RowsToMorton4<kGxmOrder>(source.pixels, destination.pixels, side);
    return 0;
}
