// Decodes arbitrary bytes as TIM2 texels of every image type, indexed ones with a CLUT and a picture header taken
// from the input.
#include "texconv/tim2_texels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Eight control bytes are followed by CLUT bytes and then texels. The decoder sees a 48-byte
// picture header that is zero except for byte 18, and a decode that returns 0 is encoded again
// into a new palette and image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const FormatEntry& row = Tim2ImageTypeTable[data[0] % (Tim2ImageTypeTable.size() - 1)];
    std::array<uint8_t, 48> header{};
    header[18] = data[5];
    const uint32_t clutEntrySize = data[6] % 5;
    // Up to 2040 bytes, capped at what the input still holds so the texel size below cannot wrap.
    const size_t clutBytes = data[7] * 8u < size - 8 ? data[7] * 8u : size - 8;
    PaletteBuffer clut;
    // Entries round down: 16 bytes at size 3 make 5, and the odd byte is skipped, not read as a
    // texel.
    if (clutEntrySize != 0 && clutBytes >= clutEntrySize &&
        clut.Allocate(clutEntrySize, static_cast<uint32_t>(clutBytes / clutEntrySize)) == 0) {
        std::memcpy(clut.entries, data + 8, clut.byteSize);
    }
    ImageBuffer source;
    const size_t pixelBytes = size - 8 - clutBytes;
    if (source.Allocate(pixelBytes) != 0) return 0;
    if (pixelBytes != 0) std::memcpy(source.pixels, data + 8 + clutBytes, pixelBytes);
    source.formatCode = row.code;
    source.width = uint32_t{data[1]} | uint32_t(data[2] & 0x1F) << 8;
    source.height = uint32_t{data[3]} | uint32_t(data[4] & 0x1F) << 8;
    source.descriptor = header;
    ImageBuffer rgba;
    if (row.decode(source, clut, rgba) == 0) {
        // The high half of data[6], whose whole value also chose the CLUT entry size.
        rgba.attributeA = data[6] >> 4;
        PaletteBuffer built;
        ImageBuffer stored;
        row.encode(rgba, built, stored);
    }
    return 0;
}
