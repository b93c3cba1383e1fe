// Pieces the texture format families share: channel expansion and reduction, 16-bit texel layouts, byte order,
// size arithmetic and the "derive a destination from a source" step. Internal to the library.
#pragma once
#include "base/byte_reader.h"
#include "texconv/image_buffer.h"

#include <cstdint>
#include <cstring>

namespace texconv {

// A texel converter: reads one stored texel (or one working texel) and writes the other form.
using TexelFn = void (*)(const uint8_t* in, uint8_t* out);

// ---- channels ----

constexpr uint8_t Expand4Colour(uint32_t v) { return static_cast<uint8_t>((v & 15) * 16); }
constexpr uint8_t Expand4Alpha(uint32_t v) { return (v & 15) == 15 ? 255 : static_cast<uint8_t>((v & 15) * 16); }
constexpr uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>((v & 31) * 8 + (v & 31) / 4); }
constexpr uint8_t Expand6(uint32_t v) { return static_cast<uint8_t>((v & 63) * 4 + (v & 63) / 16); }

// L = r(0.298912 R) + r(0.586611 G) + r(0.114478 B), each term rounded half up by itself, the sum limited to 255.
constexpr uint8_t GreyValue(uint32_t r, uint32_t g, uint32_t b) {
    const uint32_t sum = (298912 * r + 500000) / 1000000 + (586611 * g + 500000) / 1000000 +
                         (114478 * b + 500000) / 1000000;
    return static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

// ---- 16-bit texel layouts: shifts of the channels inside the value; a negative alpha shift means no alpha ----

// 5 bits per colour, 1 alpha bit.
template <int R, int G, int B, int A>
inline void Unpack555(uint32_t v, uint8_t* rgba) {
    rgba[0] = Expand5(v >> R);
    rgba[1] = Expand5(v >> G);
    rgba[2] = Expand5(v >> B);
    if constexpr (A < 0) {
        rgba[3] = 255;
    } else {
        rgba[3] = ((v >> A) & 1) ? 255 : 0;
    }
}
template <int R, int G, int B, int A, uint32_t kAlphaThreshold>
inline uint16_t Pack555(const uint8_t* rgba) {
    uint32_t v = (uint32_t{rgba[0]} >> 3) << R | (uint32_t{rgba[1]} >> 3) << G | (uint32_t{rgba[2]} >> 3) << B;
    if constexpr (A >= 0) {
        if (rgba[3] >= kAlphaThreshold) v |= 1u << A;
    }
    return static_cast<uint16_t>(v);
}

// 4 bits per channel.
template <int R, int G, int B, int A>
inline void Unpack4444(uint32_t v, uint8_t* rgba) {
    rgba[0] = Expand4Colour(v >> R);
    rgba[1] = Expand4Colour(v >> G);
    rgba[2] = Expand4Colour(v >> B);
    if constexpr (A < 0) {
        rgba[3] = 255;
    } else {
        rgba[3] = Expand4Alpha(v >> A);
    }
}
// A negative alpha shift writes an alpha nibble of 15 at bit 12.
template <int R, int G, int B, int A>
inline uint16_t Pack4444(const uint8_t* rgba) {
    uint32_t a = 15u << 12;
    if constexpr (A >= 0) a = (uint32_t{rgba[3]} >> 4) << A;
    return static_cast<uint16_t>((uint32_t{rgba[0]} >> 4) << R | (uint32_t{rgba[1]} >> 4) << G |
                                 (uint32_t{rgba[2]} >> 4) << B | a);
}

// 5-6-5 (red and blue at the given shifts, green always at bit 5).
template <int R, int B>
inline void Unpack565(uint32_t v, uint8_t* rgba) {
    rgba[0] = Expand5(v >> R);
    rgba[1] = Expand6(v >> 5);
    rgba[2] = Expand5(v >> B);
    rgba[3] = 255;
}
template <int R, int B>
inline uint16_t Pack565(const uint8_t* rgba) {
    return static_cast<uint16_t>((uint32_t{rgba[0]} >> 3) << R | (uint32_t{rgba[1]} >> 2) << 5 |
                                 (uint32_t{rgba[2]} >> 3) << B);
}

// ---- byte order ----
// Little-endian texels are loaded with base's LoadLe16 and LoadLe32: a conversion bounds its whole run once.

inline uint32_t LoadBe16(const uint8_t* p) { return uint32_t{p[0]} << 8 | uint32_t{p[1]}; }
inline void StoreLe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreBe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void StoreLe32(uint8_t* p, uint32_t v) {
    StoreLe16(p, v);
    StoreLe16(p + 2, v >> 16);
}
inline void StoreLe64(uint8_t* p, uint64_t v) {
    StoreLe32(p, static_cast<uint32_t>(v));
    StoreLe32(p + 4, static_cast<uint32_t>(v >> 32));
}

// ---- sizes ----

constexpr uint64_t RoundUp(uint64_t v, uint64_t multiple) { return (v + multiple - 1) / multiple * multiple; }
constexpr bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }
// The smallest power of two that is at least v and at least 2.
constexpr uint32_t PowerOfTwoAtLeast2(uint32_t v) {
    uint32_t p = 2;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}
// Texels (or bytes) of width x height, counted without overflow.
constexpr uint64_t Area(uint32_t width, uint32_t height) { return uint64_t{width} * height; }

// Whether the image's pixels hold at least `bytes` bytes.
inline bool Holds(const ImageBuffer& image, uint64_t bytes) {
    return bytes == 0 || (image.pixels != nullptr && image.size >= bytes);
}

// The destination takes the source's header, a texel count and a buffer of texelCount x bytesPerTexel bytes.
// A texel count beyond 32 bits or an allocation failure gives -1.
inline int32_t MakeTarget(const ImageBuffer& source, ImageBuffer& destination, uint64_t texelCount,
                          uint32_t bytesPerTexel) {
    if (texelCount > 0xFFFFFFFFu) return -1;
    destination.CopyHeaderFrom(source);
    destination.texelCount = static_cast<uint32_t>(texelCount);
    return destination.Allocate(texelCount * bytesPerTexel);
}

// A level converter, and its form as a format table operation (which ignores the palette).
using LevelFn = int32_t (*)(const ImageBuffer& source, ImageBuffer& destination);
template <LevelFn kLevel>
int32_t WithoutPalette(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    return kLevel(source, destination);
}

// Writers lay out more than one image whose first is mipmapped as the levels of one texture, else as a list.
inline bool IsMipChain(std::span<const ImageBuffer> images) { return images.size() > 1 && images[0].mipmapped != 0; }

// Converts `count` texels of `inSize` bytes into texels of `outSize` bytes.
template <uint32_t kInSize, uint32_t kOutSize, TexelFn kConvert>
inline void ConvertRun(const uint8_t* in, uint8_t* out, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) kConvert(in + i * kInSize, out + i * kOutSize);
}

}  // namespace texconv
