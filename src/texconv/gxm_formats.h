// GXM texture formats: decoding of 44 format words to the working form, encoding of eleven of them, and the GXT
// writer as the write operation of every row that encodes.
//
// A format word holds the base format in its top byte (0x00 U8, 0x02 U4U4U4U4, 0x04 U1U5U5U5, 0x05 U5U6U5,
// 0x0C U8U8U8U8, 0x94 P4, 0x95 P8) and the component order in bits 12 to 14. Texels are little-endian. Linear
// textures have rows of the width rounded up to a multiple of 8 texels; swizzled textures are squares of side 1
// to 4096 in row-bit-first Morton order. Encoding picks the swizzled layout for squares of a power-of-two side
// of at least 2 and the linear layout otherwise. P4 and P8 sources take their 32-bit colours from the palette
// argument, laid out like a U8U8U8U8 texel of the same component order; P8 encoding fills it.
#pragma once
#include "texconv/image_buffer.h"

#include <array>
#include <cstdint>

extern const std::array<FormatEntry, 45> GxmFormatTable;  // 44 formats and the end row

// The P8 encodes (entries B, G, R, A for 0x95001000; A, B, G, R for 0x95002000), which the GXT writer recognises
// to lay out palettes.
int32_t EncodeGxmP8Argb(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
int32_t EncodeGxmP8Rgba(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
