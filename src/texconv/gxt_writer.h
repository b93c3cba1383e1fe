// GXT texture files in memory: a 32-byte header, one 32-byte record per texture, the texture data, and for P8
// textures their 1024-byte palettes at the end; all fields little-endian. The write operation of every encodable
// GxmFormatTable row writes either one texture whose levels are the images (first image mipmapped, more than one
// image, at most 12) or a list of separate single-level textures.
#pragma once
#include "texconv/image_buffer.h"

#include <cstdint>
#include <span>

inline constexpr uint32_t kGxtVersion = 0x10000003;
inline constexpr uint32_t kGxtMaxMipLevels = 12;
inline constexpr uint32_t kGxtPaletteBytes = 1024;

// The write entry, bound to a row's encode operation. No images: -1.
int32_t WriteGxt(std::span<ImageBuffer> images, ImageBuffer& file, ConvertOp encode);
// Levels back to back after one record; no palette is stored.
int32_t WriteGxtMipChain(std::span<ImageBuffer> levels, ImageBuffer& file, ConvertOp encode);
// Textures back to back after the records; P8 textures also reserve their data rounded up to 64 bytes in the data
// size and put their palettes, in list order, at the end of the file.
int32_t WriteGxtTextureList(std::span<ImageBuffer> images, ImageBuffer& file, ConvertOp encode);

template <ConvertOp kEncode>
int32_t WriteGxtRow(std::span<ImageBuffer> images, ImageBuffer& file) {
    return WriteGxt(images, file, kEncode);
}
