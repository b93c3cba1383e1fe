// Decodes arbitrary bytes as GNM texels, tiled or untiled, under a texture record taken from the input.
#include "texconv/gnm_formats.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The input is six control bytes, a 32-byte texture record, then texels. A decode that returns 0
// is followed by an encode with the same row, if it has one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6 + 32) return 0;
    const FormatEntry& row = GnmFormatTable[data[0] % (GnmFormatTable.size() - 1)];
    std::array<uint8_t, 32> record;
    std::memcpy(record.data(), data + 6, record.size());
    ImageBuffer source;
    const size_t pixelBytes = size - 6 - record.size();
    if (source.Allocate(pixelBytes) != 0) return 0;
    if (pixelBytes != 0) std::memcpy(source.pixels, data + 6 + record.size(), pixelBytes);
    source.formatCode = row.code;
    source.width = uint32_t{data[1]} | uint32_t(data[2] & 0x1F) << 8;
    source.height = uint32_t{data[3]} | uint32_t(data[4] & 0x1F) << 8;
    source.swizzled = data[5] & 1;
    // Bit 1 passes the whole record; otherwise bits 2 to 6 give a shortened length of 0 to 31, so
    // 0x14 passes 5 bytes.
    source.descriptor = std::span<const uint8_t>(record).first(data[5] & 2 ? 32 : (data[5] >> 2) % 32);
    PaletteBuffer palette;
    ImageBuffer rgba;
    if (row.decode(source, palette, rgba) == 0 && row.encode != nullptr) {
        // Bit 7 is free for this, since the modulus above drops it.
        rgba.mipmapped = (data[5] >> 7) & 1;
        ImageBuffer tiled;
        row.encode(rgba, palette, tiled);
    }
    return 0;
}
