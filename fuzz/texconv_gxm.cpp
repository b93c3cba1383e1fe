// Decodes arbitrary bytes as GXM texel data of every format word, linear or swizzled, paletted ones with a
// palette taken from the input; what decodes is encoded again with a row that encodes.
#include "texconv/gxm_formats.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7) return 0;
    const FormatEntry& row = GxmFormatTable[data[0] % (GxmFormatTable.size() - 1)];
    const size_t paletteBytes = data[6] * 8u < size - 7 ? data[6] * 8u : size - 7;
    PaletteBuffer palette;
    if (paletteBytes >= 4 && palette.Allocate(4, static_cast<uint32_t>(paletteBytes / 4)) == 0) {
        std::memcpy(palette.entries, data + 7, palette.byteSize);
    }
    ImageBuffer source;
    const size_t pixelBytes = size - 7 - paletteBytes;
    if (source.Allocate(pixelBytes) != 0) return 0;
    if (pixelBytes != 0) std::memcpy(source.pixels, data + 7 + paletteBytes, pixelBytes);
    source.formatCode = row.code;
    source.width = uint32_t{data[1]} | uint32_t(data[2] & 0x1F) << 8;
    source.height = uint32_t{data[3]} | uint32_t(data[4] & 0x1F) << 8;
    source.swizzled = data[5] & 1;
    source.mipmapped = (data[5] >> 1) & 1;
    ImageBuffer rgba;
    if (row.decode(source, palette, rgba) != 0) return 0;
    const FormatEntry& target = GxmFormatTable[data[5] >> 2 & 3];  // the first rows encode
    if (target.encode != nullptr) {
        rgba.mipmapped = source.mipmapped;
        PaletteBuffer built;
        ImageBuffer stored;
        target.encode(rgba, built, stored);
    }
    return 0;
}
