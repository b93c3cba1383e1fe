// TIM2 texels and colour tables (CLUTs): the five image types to and from the working form.
//
// Types: 1 16-bit texels (bits 0-4 R, 5-9 G, 10-14 B, bit 15 A), 2 bytes R, G, B, 3 bytes R, G, B, A, 4 4-bit
// CLUT indices (low nibble first), 5 8-bit CLUT indices. A CLUT type byte gives the entry size in its low nibble
// (1 16-bit, 2 24-bit, 3 32-bit); bit 7 marks an 8-bit picture's CLUT as stored in plain order, bit 6 a 4-bit
// picture's CLUT as stored in CSM1 order (within each 32 entries, the groups 8-15 and 16-23 exchanged). Indexed
// decoding takes the CLUT bytes in the palette argument and the 48-byte picture header (byte 18 the CLUT type) in
// the source's descriptor; indexed encoding takes the CLUT type from attribute word A (1, 2 or 3) and returns the
// CLUT in file form in the palette argument. Colours are matched exactly, never reduced.
#pragma once
#include "texconv/image_buffer.h"

#include <array>
#include <cstdint>

// The library's output kinds for TIM2 files, one row per image type; type 4 has no writer.
extern const std::array<FormatEntry, 6> Tim2ImageTypeTable;

// Entry orders within a block of 32: CSM1 first, plain second.
extern const std::array<std::array<uint8_t, 32>, 2> CsmIndexTables;

// The destination takes the source's header, texel count width x height, format code 3 and a working-form buffer.
int32_t MakeRgbaTarget(const ImageBuffer& source, ImageBuffer& destination);

int32_t DecodeTim2Rgba16(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
int32_t EncodeTim2Rgba16(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
int32_t DecodeTim2Rgb24(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
int32_t EncodeTim2Rgb24(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
int32_t DecodeTim2Rgba32(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
int32_t EncodeTim2Rgba32(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
int32_t DecodeTim2Index4(ImageBuffer& source, PaletteBuffer& clut, ImageBuffer& destination);
int32_t EncodeTim2Index4(ImageBuffer& source, PaletteBuffer& clut, ImageBuffer& destination);
int32_t DecodeTim2Index8(ImageBuffer& source, PaletteBuffer& clut, ImageBuffer& destination);
int32_t EncodeTim2Index8(ImageBuffer& source, PaletteBuffer& clut, ImageBuffer& destination);

// CLUT in file form (entries of 2, 3 or 4 bytes by clutEntrySize) to 32-bit working colours: 256 entries in
// blocks of 32 for 8-bit pictures; 32 (CSM1) or 16 (plain) for 4-bit ones. -1 when the CLUT is too short.
int32_t ReadTim2Clut8(const PaletteBuffer& clut, uint32_t clutEntrySize, PaletteBuffer& colours,
                      const std::array<uint8_t, 32>& order);
int32_t ReadTim2Clut4(const PaletteBuffer& clut, uint32_t clutEntrySize, PaletteBuffer& colours,
                      const std::array<uint8_t, 32>& order);
// Working colours to a CLUT in file form, allocated with 256 (8-bit) or 16 (4-bit) entries of clutEntrySize bytes.
int32_t WriteTim2Clut8(const PaletteBuffer& colours, uint32_t clutEntrySize, PaletteBuffer& clut,
                       const std::array<uint8_t, 32>& order);
int32_t WriteTim2Clut4(const PaletteBuffer& colours, uint32_t clutEntrySize, PaletteBuffer& clut,
                       const std::array<uint8_t, 32>& order);
