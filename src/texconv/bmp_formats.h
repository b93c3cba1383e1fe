// BMP pixel depths: decoding of bitmap rows (32, 24, 8, 4 and 1 bits per pixel) to the working form, encoding to
// 32 and 24 bits, and complete 32-bit and 24-bit BMP files in memory.
//
// A source image holds the bitmap rows only, packed without row padding (each indexed row starts on a new byte).
// Attribute word A set: rows stored top-down, else bottom-up. Attribute word B set: 32-bit texels stored A, B, G, R
// instead of B, G, R, A. Indexed sources take their colours from the palette argument (entries B, G, R or
// B, G, R, A). Images handed to the encoders and writers are top-down working-form images.
#pragma once
#include "texconv/image_buffer.h"

#include <array>
#include <cstdint>

inline constexpr uint32_t kBmpHeaderSize = 54;

extern const std::array<FormatEntry, 6> BmpFormatTable;  // 32, 24, 8, 4, 1 bits per pixel and the end row

// The destination takes the source's whole header, format code 32 and a buffer of width x height x 4 bytes.
int32_t MakeBmpRgbaTarget(const ImageBuffer& source, ImageBuffer& destination);

int32_t DecodeBmp32(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
int32_t DecodeBmp24(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
// Bits per index from the source's format code (8, 4 or 1). Fails without palette entries, with entries of
// another size than 3 or 4 bytes, or on an index the palette does not hold.
int32_t DecodeBmpIndexed(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
// Rows bottom-up, texels B, G, R, A (32) or B, G, R packed without padding (24).
int32_t EncodeBmp32(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
int32_t EncodeBmp24(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
// Write the first image as a whole file; 24-bit rows are padded to a multiple of 4 bytes. WriteBmp32 fails
// unless the image's size is width x height x 4.
int32_t WriteBmp32(std::span<ImageBuffer> images, ImageBuffer& file);
int32_t WriteBmp24(std::span<ImageBuffer> images, ImageBuffer& file);
