// Decodes arbitrary bytes as BMP pixel rows of every depth, with a palette taken from the input.
#include "texconv/bmp_formats.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Seven control bytes come first: depth choice, width, height, a byte of palette entry size and
// attributes, and palette length. Palette bytes follow, and what is left becomes the pixels handed
// to the row's decoder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7) return 0;
    static constexpr uint32_t kDepths[] = {32, 24, 8, 4, 1};
    const uint32_t depth = kDepths[data[0] % 5];
    const uint32_t paletteEntrySize = data[5] & 7;  // 3 and 4 are the valid sizes
    // Capped at what follows the control bytes, so the pixel size below cannot wrap: with 20 input
    // bytes and data[6] = 200, the palette takes 13 and the pixels 0.
    const uint32_t paletteBytes = data[6] < size - 7 ? data[6] : static_cast<uint32_t>(size - 7);
    PaletteBuffer palette;
    // The zero test must come before the division.
    if (paletteEntrySize != 0 && palette.Allocate(paletteEntrySize, paletteBytes / paletteEntrySize) == 0 &&
        palette.byteSize != 0) {
        std::memcpy(palette.entries, data + 7, palette.byteSize);
    }
    ImageBuffer source;
    const size_t pixelBytes = size - 7 - paletteBytes;
    if (source.Allocate(pixelBytes) != 0) return 0;
    if (pixelBytes != 0) std::memcpy(source.pixels, data + 7 + paletteBytes, pixelBytes);
    source.formatCode = depth;
    source.width = uint32_t{data[1]} | uint32_t(data[2] & 0x3F) << 8;
    source.height = uint32_t{data[3]} | uint32_t(data[4] & 0x3F) << 8;
    source.attributeA = data[5] >> 3 & 1;
    source.attributeB = data[5] >> 4 & 1;
    const FormatEntry* row = FindFormat(BmpFormatTable, depth);
    ImageBuffer rgba;
    row->decode(source, palette, rgba);
    return 0;
}
