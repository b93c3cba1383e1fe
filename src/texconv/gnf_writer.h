// GNF texture files in memory: a 16-byte header and 32-byte texture records inside a header area of 256-byte
// blocks, then the tiled texture data; all fields little-endian. The write operation of every encodable
// GnmFormatTable row writes either one texture whose levels are the images (first image mipmapped, more than one
// image, at most 12) or a list of up to 99 textures.
#pragma once
#include "texconv/image_buffer.h"

#include <cstdint>
#include <span>

inline constexpr uint32_t kGnfHeaderBlock = 256;
inline constexpr uint32_t kGnfMaxMipLevels = 12;
inline constexpr uint32_t kGnfMaxTextures = 99;

// The write entry, bound to a row's encode operation. No images: -1.
int32_t WriteGnf(std::span<ImageBuffer> images, ImageBuffer& file, ConvertOp encode);
// One texture: the encoded levels back to back from offset 256.
int32_t WriteGnfMipChain(std::span<ImageBuffer> levels, ImageBuffer& file, ConvertOp encode);
// Separate textures back to back after a header area of (count / 8 + 1) x 256 bytes.
int32_t WriteGnfTextureList(std::span<ImageBuffer> images, ImageBuffer& file, ConvertOp encode);

template <ConvertOp kEncode>
int32_t WriteGnfRow(std::span<ImageBuffer> images, ImageBuffer& file) {
    return WriteGnf(images, file, kEncode);
}
