// GNM texture formats: nine 32-bit data formats decoded to the working form, four of them encoded, with the 8 x 8
// tiling every encoded image takes, and the GNF writer as the write operation of the encodable rows.
//
// A data format code holds the surface format in bits 0-7 (10 for 8_8_8_8), the channel type in bits 8-11 and four
// 3-bit destination selects from bit 12. Texels are little-endian. A tiled image (swizzled flag set) is cut into
// 8 x 8 tiles, stored left to right and top to bottom, each tile's 64 texels in column-first Morton order. Sources
// carry their texture record in the descriptor: bytes 4-5 hold 8 for tiled data, bytes 28-31 the row pitch in
// bytes of untiled data.
#pragma once
#include "texconv/image_buffer.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr uint32_t kGnmTileSide = 8;
inline constexpr uint32_t kGnmTileBytes = 256;

extern const std::array<FormatEntry, 10> GnmFormatTable;  // 9 formats and the end row

// A zero-filled copy of a working-form image, its sides rounded up to powers of two of at least 2 when the source
// is mipmapped, else to multiples of `multiple`.
int32_t PadImage(const ImageBuffer& source, ImageBuffer& destination, uint32_t multiple);
// Tiles a padded working-form image; both sides must be multiples of 8.
int32_t TileGnm(const ImageBuffer& source, ImageBuffer& destination);
// Turns a tiled source back into rows of its padded width and height.
int32_t DetileGnm(const ImageBuffer& source, ImageBuffer& destination);
// Fills bytes 4 to 31 of a 32-byte texture record (the image resource descriptor) from a tiled image.
void FillGnfDescriptor(std::span<uint8_t, 32> descriptor, const ImageBuffer& image);
