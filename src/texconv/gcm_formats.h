// GCM texture formats: the format table with the decode, encode and write operations of the ten uncompressed
// colour formats, and the descriptor facts (remap word, bytes per texel) the GTF writer puts into textures.
//
// A format code is one byte: a base code in 0x81..0xAE, plus 0x20 for linear (pitched) rows and 0x40 for
// unnormalised coordinates. Look codes up by their base code (code & 0x9F). Multi-byte texels are stored most
// significant byte first. Decoding a swizzled source needs a square side of 4 to 4096; a mipmapped source is one
// level stored with the row pitch of the base level. Encoding writes linear texels whatever the flags say.
#pragma once
#include "texconv/image_buffer.h"

#include <array>
#include <cstdint>

inline constexpr uint32_t kGcmBaseCodeMask = 0x9F;

// The descriptor facts of one format: its remap word (0 when the format cannot be described) and bytes per texel.
struct GcmDescriptorRow {
    uint32_t code;
    uint32_t remap;
    uint32_t bytesPerTexel;
};

extern const std::array<FormatEntry, 28> GcmFormatTable;        // 27 formats and the end row
extern const std::array<GcmDescriptorRow, 27> GcmDescriptorTable;  // the same codes in the same order
