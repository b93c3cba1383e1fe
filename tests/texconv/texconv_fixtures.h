// Small builders and readers shared by the texture conversion tests.
#pragma once
#include "texconv/image_buffer.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace texconv_test {

using Bytes = std::vector<uint8_t>;

// An image owning a copy of `bytes`.
inline ImageBuffer MakeImage(const Bytes& bytes, uint32_t width, uint32_t height, uint32_t formatCode = 0) {
    ImageBuffer image;
    image.Allocate(bytes.size());
    if (!bytes.empty()) std::memcpy(image.pixels, bytes.data(), bytes.size());
    image.width = width;
    image.height = height;
    image.texelCount = width * height;
    image.formatCode = formatCode;
    return image;
}

// A working-form image whose texel i is the 4 bytes (i, i >> 8, i >> 16, 0x80 | i % 7): distinct per texel.
inline ImageBuffer MakeCountingRgba(uint32_t width, uint32_t height) {
    Bytes bytes(std::size_t{width} * height * 4);
    for (uint32_t i = 0; i < width * height; ++i) {
        bytes[i * 4 + 0] = static_cast<uint8_t>(i);
        bytes[i * 4 + 1] = static_cast<uint8_t>(i >> 8);
        bytes[i * 4 + 2] = static_cast<uint8_t>(i >> 16);
        bytes[i * 4 + 3] = static_cast<uint8_t>(0x80 | i % 7);
    }
    return MakeImage(bytes, width, height);
}

inline Bytes BytesOf(const ImageBuffer& image) {
    if (image.pixels == nullptr) return {};
    return Bytes(image.pixels, image.pixels + image.size);
}

// A palette owning a copy of `bytes`, entries of `entrySize` bytes.
inline void FillPalette(PaletteBuffer& palette, const Bytes& bytes, uint32_t entrySize) {
    palette.Allocate(entrySize, static_cast<uint32_t>(bytes.size() / entrySize));
    std::memcpy(palette.entries, bytes.data(), bytes.size());
    palette.count = palette.capacity;
}

inline uint32_t Be16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
inline uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
inline uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
inline uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
inline uint64_t Le64(const uint8_t* p) { return uint64_t{Le32(p)} | uint64_t{Le32(p + 4)} << 32; }

// Stored position of column x, row y in a Morton square: the column's bits take the even positions when
// columnFirst, the row's otherwise. Spreads the bits arithmetically, independently of the library's block tables.
inline uint32_t SpreadBits(uint32_t v) {
    v &= 0xFFFF;
    v = (v | (v << 8)) & 0x00FF00FF;
    v = (v | (v << 4)) & 0x0F0F0F0F;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
}
inline uint32_t MortonPosition(uint32_t x, uint32_t y, bool columnFirst) {
    return columnFirst ? SpreadBits(x) | SpreadBits(y) << 1 : SpreadBits(y) | SpreadBits(x) << 1;
}

}  // namespace texconv_test
