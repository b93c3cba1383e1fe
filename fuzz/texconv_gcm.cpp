// Decodes arbitrary bytes as GCM texel data of every convertible format, linear, swizzled and as mip levels.
#include "texconv/gcm_formats.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Six control bytes pick the format row, size, layout flags and mip level, and the rest is texel
// data. When decoding returns 0 and the row has an encoder, the RGBA result goes back through it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    // The modulus leaves out the table's last row.
    const FormatEntry& row = GcmFormatTable[data[0] % (GcmFormatTable.size() - 1)];
    if (row.decode == nullptr) return 0;
    ImageBuffer source;
    if (source.Allocate(size - 6) != 0) return 0;
    if (size > 6) std::memcpy(source.pixels, data + 6, size - 6);
    source.formatCode = row.code;
    source.width = uint32_t{data[1]} | uint32_t(data[2] & 0x1F) << 8;
    source.height = uint32_t{data[3]} | uint32_t(data[4] & 0x1F) << 8;
    source.swizzled = data[5] & 1;
    source.mipmapped = (data[5] >> 1) & 1;
    // The upper six bits, so levels run from 0 to 63.
    source.level = data[5] >> 2;
    PaletteBuffer palette;
    ImageBuffer rgba;
    if (row.decode(source, palette, rgba) == 0 && row.encode != nullptr) {
        ImageBuffer stored;
        row.encode(rgba, palette, stored);
    }
    return 0;
}
