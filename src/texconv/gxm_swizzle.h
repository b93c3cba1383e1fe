// Row-bit-first Morton order of swizzled GXM levels.
//
// The texel at column x, row y of a square of side 2^k (2 to 4096) is stored at position m(x, y), where bit 2i of
// m is bit i of y and bit 2i + 1 is bit i of x: in every 2 x 2 group the order is (0,0), (0,1), (1,0), (1,1) as
// (column, row). Texels move whole. GCM levels and GNM tiles use the other order, column bit first
// (morton_swizzle.h); the two must not be mixed up.
#pragma once
#include "texconv/image_buffer.h"

#include <cstdint>

// Morton order to rows of `side` texels, for 1-, 2- or 4-byte texels. Reads side x side texels from the source's
// pixels into the destination's (allocated by the caller). -1 for other sizes or buffers too small.
int32_t GxmUnswizzleSquare(uint32_t bytesPerTexel, uint32_t side, const ImageBuffer& source, ImageBuffer& destination);
// Rows of 4-byte texels to Morton order.
int32_t GxmSwizzleSquare(uint32_t side, const ImageBuffer& source, ImageBuffer& destination);
