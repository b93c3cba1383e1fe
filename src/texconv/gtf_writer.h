// GTF texture files in memory: a 12-byte header, one 36-byte attribute record per texture (each holding a GCM
// texture descriptor) and the texel data, every field most significant byte first. The write operation of each
// convertible GcmFormatTable row writes either one texture whose levels are the images (first image mipmapped,
// more than one image) or a list of separate textures.
#pragma once
#include "texconv/image_buffer.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr uint32_t kGtfVersion = 0x01050000;
inline constexpr uint32_t kGtfAlignment = 128;
inline constexpr uint32_t kGtfMaxMipLevels = 12;

struct GtfHeader {
    uint32_t version;
    uint32_t size;  // texture data bytes, rounded up to a multiple of 128
    uint32_t textureCount;
};
static_assert(sizeof(GtfHeader) == 12);

struct GtfTextureAttribute {
    uint32_t id;
    uint32_t offsetToTexture;  // from the start of the file
    uint32_t textureSize;
    // The GCM texture descriptor.
    uint8_t format;
    uint8_t mipmapCount;
    uint8_t dimension;
    uint8_t cubemap;
    uint32_t remap;
    uint16_t width;
    uint16_t height;
    uint16_t depth;
    uint8_t location;
    uint8_t padding;
    uint32_t pitch;   // bytes, for linear or unnormalised formats; else 0
    uint32_t offset;
};
static_assert(sizeof(GtfTextureAttribute) == 36);
static_assert(offsetof(GtfTextureAttribute, format) == 12 && offsetof(GtfTextureAttribute, remap) == 16);
static_assert(offsetof(GtfTextureAttribute, width) == 20 && offsetof(GtfTextureAttribute, location) == 26);
static_assert(offsetof(GtfTextureAttribute, pitch) == 28 && offsetof(GtfTextureAttribute, offset) == 32);

// Fills the descriptor part of a record from an image (format, size, dimension, cube-map flag, depth, pitch,
// remap). -1, record untouched, for a format whose descriptor row has no remap word.
int32_t FillGcmTexture(const ImageBuffer& image, GtfTextureAttribute& record);
// Turn the fields to most significant byte first, in place.
void SwapGtfHeader(GtfHeader& header);
void SwapGtfAttribute(GtfTextureAttribute& record);

// The write entry: sets the first image's format code to formatByte and its dimension (attribute word A) to 2,
// then writes a mip chain or a list. No images: -1.
int32_t WriteGtf(std::span<ImageBuffer> images, ImageBuffer& file, uint8_t formatByte, uint32_t bytesPerTexel,
                 ConvertOp encode);
// One texture of up to 12 levels, each row padded to the base level's pitch, levels back to back. A chain whose
// level i is (base width >> i) x (base height >> i) records the base level's bytes halved once per level, summed;
// any other chain records the rows its levels have (no level may be wider than the base).
int32_t WriteGtfMipChain(std::span<ImageBuffer> levels, ImageBuffer& file, uint32_t bytesPerTexel, ConvertOp encode);
// Separate textures, each starting on a multiple of 128 bytes; every texture takes the first one's format.
int32_t WriteGtfTextureList(std::span<ImageBuffer> images, ImageBuffer& file, uint32_t bytesPerTexel,
                            ConvertOp encode);

// The write operation of one format table row.
template <uint8_t kFormatByte, uint32_t kBytesPerTexel, ConvertOp kEncode>
int32_t WriteGtfRow(std::span<ImageBuffer> images, ImageBuffer& file) {
    return WriteGtf(images, file, kFormatByte, kBytesPerTexel, kEncode);
}
