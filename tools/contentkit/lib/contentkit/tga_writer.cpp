/*
 * Builds a TGA file in memory, an 18-byte header followed by the pixels with red and blue swapped,
 * because the format stores them as BGRA.
 */
#include "contentkit/tga_writer.h"

#include "contentkit/le_bytes.h"

namespace contentkit {

std::vector<uint8_t> MakeTgaImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& rgba) {
    const std::size_t pixels = std::size_t{width} * height;
    // The loop below indexes `rgba` by this pixel count and relies on the check.
    if (rgba.size() != 4 * pixels) return {};
    std::vector<uint8_t> out(12, 0);
    out[2] = 2;  // uncompressed true colour
    PutU16(out, width);
    PutU16(out, height);
    PutU8(out, 32);
    PutU8(out, 0x28);  // top row first, 8 alpha bits
    for (std::size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &rgba[4 * i];
        out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
    return out;
}

}  // namespace contentkit
