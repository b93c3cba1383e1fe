// Column-bit-first Morton order: swizzled GCM levels and the 8 x 8 tiles of GNM textures.
//
// The texel at column x, row y of a square of side 2^k is stored at position m(x, y), where bit 2i of m is bit i
// of x and bit 2i + 1 is bit i of y: in every 2 x 2 group the order is (0,0), (1,0), (0,1), (1,1). Texels move
// whole (1, 2 or 4 bytes). The GXM family uses the other order, row bit first (gxm_swizzle.h).
#pragma once
#include "texconv/image_buffer.h"

#include <cstdint>
#include <span>

// Reorders one square level from Morton order into rows of `side` texels (pitch side x bytesPerTexel): reads
// side x side texels of the source's pixels and writes the destination's, which the caller allocated.
// bytesPerTexel 1, 2 or 4, side 4 to 4096 (a power of two); -1 for other sizes or buffers too small.
int32_t UnswizzleSquare(uint32_t bytesPerTexel, uint32_t side, const ImageBuffer& source, ImageBuffer& destination);

// Writes the 64 texels of an 8 x 8 block, held in Morton order, into a row-major area of `pitch` texels (at least
// 8). -1 for another texel size or buffers too small.
int32_t ScatterMortonBlock(uint32_t bytesPerTexel, std::span<const uint8_t> block, std::span<uint8_t> area,
                           uint32_t pitch);
// The inverse for 4-byte texels: reads an 8 x 8 block from a row-major area of `pitch` texels into Morton order.
int32_t GatherMortonBlock8x8(std::span<uint8_t> block, std::span<const uint8_t> area, uint32_t pitch);
