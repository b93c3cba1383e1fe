/*
 * Converts texture levels between stored big-endian texels and 4-byte R, G, B, A texels. Each
 * texel function is bound into DecodeGcmLevel or EncodeGcmLevel at compile time, wrapped as a
 * ConvertOp and placed in GcmFormatTable, through which other code reaches it. Decoding first
 * unswizzles into a temporary image if needed, then either picks one mip level out of the base
 * pitch or converts the whole image in one run. Encoding is a single run over all texels. Formats
 * without conversions still have rows, so their texel sizes can be looked up.
 */
#include "texconv/gcm_formats.h"

#include "texconv/gtf_writer.h"
#include "texconv/morton_swizzle.h"
#include "texconv/texel_codec.h"

namespace {

using texconv::LoadBe16;
using texconv::StoreBe16;
using texconv::TexelFn;

// ---- texels: stored (most significant byte first) to R, G, B, A and back ----

void GcmB8ToRgba(const uint8_t* in, uint8_t* out) {
    // The single stored value is repeated in R, G and B, giving an opaque grey.
    out[0] = out[1] = out[2] = in[0];
    out[3] = 255;
}
void RgbaToGcmB8(const uint8_t* in, uint8_t* out) { out[0] = texconv::GreyValue(in[0], in[1], in[2]); }

// The template arguments are the lowest bit of R, G and B and the bit of A in the 16-bit value: R
// from bit 10, G from 5, B from 0, A in 15.
void GcmA1R5G5B5ToRgba(const uint8_t* in, uint8_t* out) { texconv::Unpack555<10, 5, 0, 15>(LoadBe16(in), out); }
// Same colour layout, but -1 in the alpha place says that the top bit is not alpha.
void GcmD1R5G5B5ToRgba(const uint8_t* in, uint8_t* out) { texconv::Unpack555<10, 5, 0, -1>(LoadBe16(in), out); }
void RgbaToGcmA1R5G5B5(const uint8_t* in, uint8_t* out) {
    StoreBe16(out, texconv::Pack555<10, 5, 0, 15, 127>(in));
}
// Alpha lies in bit 0 here, which moves each colour field one bit up compared with A1R5G5B5.
void GcmR5G5B5A1ToRgba(const uint8_t* in, uint8_t* out) { texconv::Unpack555<11, 6, 1, 0>(LoadBe16(in), out); }
void RgbaToGcmR5G5B5A1(const uint8_t* in, uint8_t* out) { StoreBe16(out, texconv::Pack555<11, 6, 1, 0, 127>(in)); }

void GcmA4R4G4B4ToRgba(const uint8_t* in, uint8_t* out) { texconv::Unpack4444<8, 4, 0, 12>(LoadBe16(in), out); }
void RgbaToGcmA4R4G4B4(const uint8_t* in, uint8_t* out) { StoreBe16(out, texconv::Pack4444<8, 4, 0, 12>(in)); }

void GcmR5G6B5ToRgba(const uint8_t* in, uint8_t* out) { texconv::Unpack565<11, 0>(LoadBe16(in), out); }
void RgbaToGcmR5G6B5(const uint8_t* in, uint8_t* out) { StoreBe16(out, texconv::Pack565<11, 0>(in)); }

// Red has 6 bits from bit 10, green 5 bits from bit 5, blue 5 bits from bit 0. The higher fields
// are not masked off before Expand5, so this relies on it using the low five bits only.
void GcmR6G5B5ToRgba(const uint8_t* in, uint8_t* out) {
    const uint32_t v = LoadBe16(in);
    out[0] = texconv::Expand6(v >> 10);
    out[1] = texconv::Expand5(v >> 5);
    out[2] = texconv::Expand5(v);
    out[3] = 255;
}
void RgbaToGcmR6G5B5(const uint8_t* in, uint8_t* out) {
    // Drops the low bits of each channel. R 255, G 128, B 8 become 63, 16 and 1, which pack to
    // 0xFE01.
    StoreBe16(out, (uint32_t{in[0]} >> 2) << 10 | (uint32_t{in[1]} >> 3) << 5 | uint32_t{in[2]} >> 3);
}

// Only G and B are stored, and red is filled with a copy of blue. RgbaToGcmG8B8 drops red, so
// encoding and then decoding replaces the original red by blue.
void GcmG8B8ToRgba(const uint8_t* in, uint8_t* out) {
    out[0] = in[1];
    out[1] = in[0];
    out[2] = in[1];
    out[3] = 255;
}
void RgbaToGcmG8B8(const uint8_t* in, uint8_t* out) {
    out[0] = in[1];
    out[1] = in[2];
}

void GcmA8R8G8B8ToRgba(const uint8_t* in, uint8_t* out) {
    out[0] = in[1];
    out[1] = in[2];
    out[2] = in[3];
    out[3] = in[0];
}
// Byte 0 is skipped rather than read as alpha, so the texel becomes opaque.
void GcmD8R8G8B8ToRgba(const uint8_t* in, uint8_t* out) {
    out[0] = in[1];
    out[1] = in[2];
    out[2] = in[3];
    out[3] = 255;
}
// Moves alpha to the front, the inverse of GcmA8R8G8B8ToRgba.
void RgbaToGcmA8R8G8B8(const uint8_t* in, uint8_t* out) {
    out[0] = in[3];
    out[1] = in[0];
    out[2] = in[1];
    out[3] = in[2];
}

// ---- drivers ----

// Decodes a GCM level of B-byte texels to the working form (see gcm_formats.h for the layouts it accepts).
template <uint32_t B, TexelFn kDecode>
int32_t DecodeGcmLevel(const ImageBuffer& source, ImageBuffer& destination) {
    // Declared outside the swizzle branch because texels may point to it until the function
    // returns.
    ImageBuffer unswizzled;
    const ImageBuffer* texels = &source;
    if (source.swizzled != 0) {
        const uint32_t side = source.width;
        if (source.height != side || side < 4 || side > 4096 || !texconv::IsPowerOfTwo(side)) return -1;
        // The size is checked before UnswizzleSquare reads the source. The later Holds checks run
        // on whichever image texels points to by then.
        if (!texconv::Holds(source, texconv::Area(side, side) * B)) return -1;
        if (texconv::MakeTarget(source, unswizzled, texconv::Area(side, side), B) != 0) return -1;
        if (UnswizzleSquare(B, side, source, unswizzled) != 0) return -1;
        texels = &unswizzled;
    }
    // The level is reduced modulo 32 below because shifting a 32-bit value by 32 or more is
    // undefined in C++.
    if (source.mipmapped != 0) {
        // One level of a chain stored with the pitch of the base level.
        const uint32_t shift = source.level % 32;
        // Sizes are not clamped to 1: a base width of 8 gives 1 at level 3 and 0 at level 4.
        const uint32_t width = texels->width >> shift;
        const uint32_t height = texels->height >> shift;
        const uint64_t sourcePitch = uint64_t{texels->width} * B;
        // The last row needs only its own texels, not a full pitch. For a 16 x 16 base with 2-byte
        // texels, level 1 is 8 x 8 and needs 7 * 32 + 16 = 240 bytes. Height 0 is handled apart
        // because height - 1 would wrap around.
        const uint64_t needed = height == 0 ? 0 : (height - 1) * sourcePitch + uint64_t{width} * B;
        if (!texconv::Holds(*texels, needed)) return -1;
        if (texconv::MakeTarget(*texels, destination, texconv::Area(width, height), 4) != 0) return -1;
        // The destination has to describe the reduced level, not the base, and its rows are packed
        // without the base pitch.
        destination.width = width;
        destination.height = height;
        for (uint32_t y = 0; y < height; ++y) {
            texconv::ConvertRun<B, 4, kDecode>(texels->pixels + y * sourcePitch,
                                               destination.pixels + uint64_t{y} * width * 4, width);
        }
        return 0;
    }
    const uint64_t count = texconv::Area(texels->width, texels->height);
    if (!texconv::Holds(*texels, count * B)) return -1;
    if (texconv::MakeTarget(*texels, destination, count, 4) != 0) return -1;
    // Without mip pitch the rows lie back to back, so the whole image is one run.
    texconv::ConvertRun<B, 4, kDecode>(texels->pixels, destination.pixels, count);
    return 0;
}

// Encodes a working-form image into linear B-byte texels.
template <uint32_t B, TexelFn kEncode>
int32_t EncodeGcmLevel(const ImageBuffer& source, ImageBuffer& destination) {
    const uint64_t count = texconv::Area(source.width, source.height);
    if (!texconv::Holds(source, count * 4)) return -1;
    if (texconv::MakeTarget(source, destination, count, B) != 0) return -1;
    texconv::ConvertRun<4, B, kEncode>(source.pixels, destination.pixels, count);
    return 0;
}

// These templates fix the texel size and leave the texel function open. WithoutPalette adapts the
// two-image function to the ConvertOp signature, which also takes a palette.
template <TexelFn kDecode>
constexpr ConvertOp DecodeGcm8 = texconv::WithoutPalette<DecodeGcmLevel<1, kDecode>>;
template <TexelFn kDecode>
constexpr ConvertOp DecodeGcm16 = texconv::WithoutPalette<DecodeGcmLevel<2, kDecode>>;
template <TexelFn kDecode>
constexpr ConvertOp DecodeGcm32 = texconv::WithoutPalette<DecodeGcmLevel<4, kDecode>>;
constexpr ConvertOp EncodeGcmGrey = texconv::WithoutPalette<EncodeGcmLevel<1, RgbaToGcmB8>>;
template <TexelFn kEncode>
constexpr ConvertOp EncodeGcm16 = texconv::WithoutPalette<EncodeGcmLevel<2, kEncode>>;
template <TexelFn kEncode>
constexpr ConvertOp EncodeGcm32 = texconv::WithoutPalette<EncodeGcmLevel<4, kEncode>>;

// A convertible row: decode, encode, and the GTF writer bound to the linear format byte (base code + 0x20).
template <uint32_t kCode, uint32_t B, ConvertOp kDecodeOp, ConvertOp kEncodeOp>
constexpr FormatEntry GcmRow() {
    // Code 0x81 binds the writer to 0xA1. The writer gets the same encoder as the row, so a
    // written file and a plain encode produce their texels the same way.
    return {kCode, 0, kDecodeOp, kEncodeOp, &WriteGtfRow<static_cast<uint8_t>(kCode + 0x20), B, kEncodeOp>, B, 0};
}
// The three operations are null, so a caller has to test them before calling.
constexpr FormatEntry GcmRowWithoutOps(uint32_t code, uint32_t bytesPerTexel) {
    return {code, 0, nullptr, nullptr, nullptr, bytesPerTexel, 0};
}

}  // namespace

// The codes have gaps, for example from 0x88 to 0x8B, so a row has to be searched for and cannot
// be computed from its code.
const std::array<FormatEntry, 28> GcmFormatTable = {{
    GcmRow<0x81, 1, DecodeGcm8<GcmB8ToRgba>, EncodeGcmGrey>(),
    GcmRow<0x82, 2, DecodeGcm16<GcmA1R5G5B5ToRgba>, EncodeGcm16<RgbaToGcmA1R5G5B5>>(),
    GcmRow<0x83, 2, DecodeGcm16<GcmA4R4G4B4ToRgba>, EncodeGcm16<RgbaToGcmA4R4G4B4>>(),
    GcmRow<0x84, 2, DecodeGcm16<GcmR5G6B5ToRgba>, EncodeGcm16<RgbaToGcmR5G6B5>>(),
    GcmRow<0x85, 4, DecodeGcm32<GcmA8R8G8B8ToRgba>, EncodeGcm32<RgbaToGcmA8R8G8B8>>(),
    GcmRowWithoutOps(0x86, 0),  // COMPRESSED_DXT1
    GcmRowWithoutOps(0x87, 0),  // COMPRESSED_DXT23
    GcmRowWithoutOps(0x88, 0),  // COMPRESSED_DXT45
    GcmRow<0x8B, 2, DecodeGcm16<GcmG8B8ToRgba>, EncodeGcm16<RgbaToGcmG8B8>>(),
    GcmRow<0x8F, 2, DecodeGcm16<GcmR6G5B5ToRgba>, EncodeGcm16<RgbaToGcmR6G5B5>>(),
    GcmRowWithoutOps(0x90, 4),   // DEPTH24_D8
    GcmRowWithoutOps(0x91, 4),   // DEPTH24_D8_FLOAT
    GcmRowWithoutOps(0x92, 2),   // DEPTH16
    GcmRowWithoutOps(0x93, 2),   // DEPTH16_FLOAT
    GcmRowWithoutOps(0x94, 2),   // X16
    GcmRowWithoutOps(0x95, 4),   // Y16_X16
    GcmRow<0x97, 2, DecodeGcm16<GcmR5G5B5A1ToRgba>, EncodeGcm16<RgbaToGcmR5G5B5A1>>(),
    GcmRowWithoutOps(0x98, 0),   // COMPRESSED_HILO8
    GcmRowWithoutOps(0x99, 0),   // COMPRESSED_HILO_S8
    GcmRowWithoutOps(0x9A, 8),   // W16_Z16_Y16_X16_FLOAT
    GcmRowWithoutOps(0x9B, 16),  // W32_Z32_Y32_X32_FLOAT
    GcmRowWithoutOps(0x9C, 4),   // X32_FLOAT
    // D1R5G5B5 and D8R8G8B8 write their top bit or byte from alpha, as A1R5G5B5 and A8R8G8B8 do.
    GcmRow<0x9D, 2, DecodeGcm16<GcmD1R5G5B5ToRgba>, EncodeGcm16<RgbaToGcmA1R5G5B5>>(),
    GcmRow<0x9E, 4, DecodeGcm32<GcmD8R8G8B8ToRgba>, EncodeGcm32<RgbaToGcmA8R8G8B8>>(),
    GcmRowWithoutOps(0x9F, 4),  // Y16_X16_FLOAT
    GcmRowWithoutOps(0xAD, 4),  // COMPRESSED_B8R8_G8R8
    GcmRowWithoutOps(0xAE, 4),  // COMPRESSED_R8B8_R8G8
    FormatEntry{},
}};

// Nonzero remap words belong to exactly the formats that have conversions in GcmFormatTable, and
// the texel sizes agree with that table. A change to a format has to be made in both.
const std::array<GcmDescriptorRow, 27> GcmDescriptorTable = {{
    {0x81, 0xAAAB, 1}, {0x82, 0xAAE4, 2}, {0x83, 0xAAE4, 2}, {0x84, 0xAAB9, 2}, {0x85, 0xAAE4, 4},
    {0x86, 0, 0},      {0x87, 0, 0},      {0x88, 0, 0},      {0x8B, 0xAAAE, 2}, {0x8F, 0xAAB9, 2},
    {0x90, 0, 4},      {0x91, 0, 4},      {0x92, 0, 2},      {0x93, 0, 2},      {0x94, 0, 2},
    {0x95, 0, 4},      {0x97, 0xAA39, 2}, {0x98, 0, 0},      {0x99, 0, 0},      {0x9A, 0, 8},
    {0x9B, 0, 16},     {0x9C, 0, 4},      {0x9D, 0xAAE4, 2}, {0x9E, 0xAAE4, 4}, {0x9F, 0, 4},
    {0xAD, 0, 4},      {0xAE, 0, 4},
}};
