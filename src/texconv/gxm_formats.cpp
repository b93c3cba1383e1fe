/*
 * Converts GXM texels to and from rows of RGBA bytes, with small per-texel functions plugged into
 * shared drivers. Power-of-two squares are encoded in Morton order, other images as rows padded to
 * a multiple of 8 texels. Decoders put the texels into row order first and then convert them; the
 * swizzled encoder reorders 32-bit texels first and then packs them. Palette data is expanded to
 * 32-bit entries that take the same decoding path as direct colour, and is encoded by making such
 * entries and then indexing them. The table at the end binds each code to its functions.
 */
#include "texconv/gxm_formats.h"

#include "texconv/gxm_swizzle.h"
#include "texconv/gxt_writer.h"
#include "texconv/texel_codec.h"

#include <cstring>

namespace {

using texconv::StoreLe16;
using texconv::TexelFn;

// ---- texels ----

// U8U8U8U8 (and P4/P8 palette entries): the byte positions of R, G, B and A; a negative alpha position is opaque.
template <int R, int G, int B, int A>
void GxmBytesToRgba(const uint8_t* in, uint8_t* out) {
    out[0] = in[R];
    out[1] = in[G];
    out[2] = in[B];
    // Decided at compile time, so the negative position is never used as an index into the texel.
    if constexpr (A < 0) {
        out[3] = 255;
    } else {
        out[3] = in[A];
    }
}
// The reverse of GxmBytesToRgba for the same four positions, which must be 0 to 3 without repeats
// so that every output byte is written. With 3, 2, 1, 0 red goes to byte 3 and alpha to byte 0.
template <int R, int G, int B, int A>
void RgbaToGxmBytes(const uint8_t* in, uint8_t* out) {
    out[R] = in[0];
    out[G] = in[1];
    out[B] = in[2];
    out[A] = in[3];
}
// Here and in the next 16-bit functions the parameters are bit positions in the little-endian
// word, not byte positions: 8, 4, 0, 12 puts red in bits 8-11 and alpha in bits 12-15.
template <int R, int G, int B, int A>
void Gxm4444ToRgba(const uint8_t* in, uint8_t* out) {
    texconv::Unpack4444<R, G, B, A>(LoadLe16(in), out);
}
template <int R, int G, int B, int A>
void RgbaToGxm4444(const uint8_t* in, uint8_t* out) {
    StoreLe16(out, texconv::Pack4444<R, G, B, A>(in));
}
template <int R, int G, int B, int A>
void Gxm1555ToRgba(const uint8_t* in, uint8_t* out) {
    texconv::Unpack555<R, G, B, A>(LoadLe16(in), out);
}
template <int R, int G, int B, int A>
void RgbaToGxm1555(const uint8_t* in, uint8_t* out) {
    StoreLe16(out, texconv::Pack555<R, G, B, A, 127>(in));
}
template <int R, int B>
void Gxm565ToRgba(const uint8_t* in, uint8_t* out) {
    texconv::Unpack565<R, B>(LoadLe16(in), out);
}
void RgbaToGxm565(const uint8_t* in, uint8_t* out) { StoreLe16(out, texconv::Pack565<11, 0>(in)); }
void GxmLuminanceToRgba(const uint8_t* in, uint8_t* out) {
    out[0] = out[1] = out[2] = in[0];
    out[3] = 255;
}
// Alpha is dropped; decoding the result gives three equal channels and full opacity.
void RgbaToGxmLuminance(const uint8_t* in, uint8_t* out) { out[0] = texconv::GreyValue(in[0], in[1], in[2]); }
void GxmAlphaLuminanceToRgba(const uint8_t* in, uint8_t* out) { out[0] = out[1] = out[2] = out[3] = in[0]; }
// Keeps alpha alone and loses the colour. Since the decoder copies the byte to all four channels,
// a decoded texel still encodes back to the same byte.
void RgbaToGxmAlphaLuminance(const uint8_t* in, uint8_t* out) { out[0] = in[3]; }

// The 32-bit layouts by component order 0 to 7: ABGR, ARGB, RGBA, BGRA, then the same with alpha ignored.
constexpr TexelFn kGxm8888Decoders[8] = {
    GxmBytesToRgba<0, 1, 2, 3>,  GxmBytesToRgba<2, 1, 0, 3>,  GxmBytesToRgba<3, 2, 1, 0>,  GxmBytesToRgba<1, 2, 3, 0>,
    GxmBytesToRgba<0, 1, 2, -1>, GxmBytesToRgba<2, 1, 0, -1>, GxmBytesToRgba<3, 2, 1, -1>, GxmBytesToRgba<1, 2, 3, -1>,
};
// These two undo decoders 1 and 2 of the array above. A code's encoder and decoder must use the
// same byte order, or red, blue and alpha change places on a round trip.
constexpr TexelFn kGxmArgbEntryEncoder = RgbaToGxmBytes<2, 1, 0, 3>;
constexpr TexelFn kGxmRgbaEntryEncoder = RgbaToGxmBytes<3, 2, 1, 0>;

// ---- drivers ----

// A square of a power-of-two side from 2 to 4096: the layouts that are stored swizzled.
bool IsGxmSwizzleSide(uint32_t side) { return side >= 2 && side <= 4096 && texconv::IsPowerOfTwo(side); }

// B is the stored texel size in bytes. The swizzled flag alone picks the layout, and either way
// the source size is checked before a texel is read.
template <uint32_t B, TexelFn kDecode>
int32_t DecodeGxmTexels(const ImageBuffer& source, ImageBuffer& destination) {
    const uint32_t width = source.width;
    const uint32_t height = source.height;
    if (source.swizzled != 0) {
        // Swizzled data must be square. Side 1 is let through although IsGxmSwizzleSide starts at
        // 2, because a single texel has no order to undo and is copied directly below.
        if (width != height || (width > 1 && !IsGxmSwizzleSide(width))) return -1;
        const uint64_t texels = texconv::Area(width, height);
        if (!texconv::Holds(source, texels * B)) return -1;
        ImageBuffer rows;
        // The texels are put in row order at their stored size, B bytes each, and only then
        // widened to four bytes.
        if (texconv::MakeTarget(source, rows, texels, B) != 0) return -1;
        if (width == 1) {
            std::memcpy(rows.pixels, source.pixels, B);
        } else if (GxmUnswizzleSquare(B, width, source, rows) != 0) {
            return -1;
        }
        if (texconv::MakeTarget(source, destination, texels, 4) != 0) return -1;
        texconv::ConvertRun<B, 4, kDecode>(rows.pixels, destination.pixels, texels);
        return 0;
    }
    // Linear: source rows are the width rounded up to 8 texels apart.
    const uint64_t pitch = texconv::RoundUp(width, 8) * B;
    // The last row may end without its padding: width 5, height 3 and 2-byte texels have a pitch
    // of 16 and need 2 x 16 + 10 = 42 bytes. Height 0 is split off because height - 1 would wrap.
    const uint64_t needed = height == 0 ? 0 : (height - 1) * pitch + uint64_t{width} * B;
    if (!texconv::Holds(source, needed)) return -1;
    if (texconv::MakeTarget(source, destination, texconv::Area(width, height), 4) != 0) return -1;
    for (uint32_t y = 0; y < height; ++y) {
        texconv::ConvertRun<B, 4, kDecode>(source.pixels + y * pitch, destination.pixels + uint64_t{y} * width * 4,
                                           width);
    }
    return 0;
}

// Decodes a level; on failure the destination is left without pixels.
template <uint32_t B, TexelFn kDecode>
int32_t DecodeGxmLevel(const ImageBuffer& source, ImageBuffer& destination) {
    // The decoder can fail after its target has been made, so the release is done here for all of
    // its exits.
    if (DecodeGxmTexels<B, kDecode>(source, destination) == 0) return 0;
    destination.Release();
    return -1;
}

// The number in these names is the texel size in bits. WithoutPalette gives the two-argument
// decoder the operation type that also takes a palette, so it can stand in a table row.
template <TexelFn kDecode>
constexpr ConvertOp DecodeGxm8 = texconv::WithoutPalette<DecodeGxmLevel<1, kDecode>>;
template <TexelFn kDecode>
constexpr ConvertOp DecodeGxm16 = texconv::WithoutPalette<DecodeGxmLevel<2, kDecode>>;
template <TexelFn kDecode>
constexpr ConvertOp DecodeGxm32 = texconv::WithoutPalette<DecodeGxmLevel<4, kDecode>>;

// Looks every index up in the palette into a temporary of 32-bit texels with the source's layout, then decodes
// that as U8U8U8U8 of the row's component order. A palette without storage gives zero texels; an index beyond a
// palette's entries fails.
template <uint32_t kBitsPerIndex, TexelFn kDecode>
int32_t DecodeGxmIndexed(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination) {
    constexpr uint32_t kIndicesPerByte = 8 / kBitsPerIndex;
    ImageBuffer entries;
    // The copied size and swizzled flag make DecodeGxmLevel treat the entries just like direct
    // 32-bit texels, with the same Morton order or the same rows of 8-texel multiples.
    entries.CopyHeaderFrom(source);
    const uint32_t sourceBytes = source.pixels == nullptr ? 0 : source.size;
    // Widened to 64 bits before multiplying, so that the product cannot wrap. 64 bytes of 4-bit
    // indices make 128 entries and 512 bytes.
    if (entries.Allocate(uint64_t{sourceBytes} * kIndicesPerByte * 4) != 0) {
        destination.Release();
        return -1;
    }
    const bool noStorage = palette.entries == nullptr;
    uint8_t* out = entries.pixels;
    // Every source byte is looked up, padding included, so an index beyond the palette fails the
    // image even where no visible texel uses it.
    for (uint32_t i = 0; i < sourceBytes; ++i) {
        for (uint32_t k = 0; k < kIndicesPerByte; ++k, out += 4) {
            // The lowest bits come first: with 4-bit indices the byte 0x2A gives index 10 and then
            // index 2.
            const uint32_t index = (source.pixels[i] >> (k * kBitsPerIndex)) & ((1u << kBitsPerIndex) - 1);
            uint32_t colour = 0;
            // Without storage the colour stays 0 and is still decoded, so orders that ignore alpha
            // give opaque black and the others transparent black.
            if (!noStorage && palette.GetEntry(index, colour) != 0) {
                destination.Release();
                return -1;
            }
            std::memcpy(out, &colour, 4);
        }
    }
    return DecodeGxmLevel<4, kDecode>(entries, destination);
}
template <TexelFn kDecode>
int32_t DecodeGxmP4(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination) {
    return DecodeGxmIndexed<4, kDecode>(source, palette, destination);
}
template <TexelFn kDecode>
int32_t DecodeGxmP8(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination) {
    return DecodeGxmIndexed<8, kDecode>(source, palette, destination);
}

// Rows of the width rounded up to 8 texels; a mipmapped level gets a buffer of power-of-two sides.
template <uint32_t B, TexelFn kEncode>
int32_t EncodeGxmLinear(const ImageBuffer& source, ImageBuffer& destination) {
    const uint64_t texels = texconv::Area(source.width, source.height);
    if (!texconv::Holds(source, texels * 4)) return -1;
    const uint32_t pitch = static_cast<uint32_t>(texconv::RoundUp(source.width, 8));
    // A 20 x 5 image has a pitch of 24 and takes 24 x 5 = 120 texels, or 32 x 8 = 256 when
    // mipmapped. The larger buffer does not change the row spacing, which stays at 24 texels.
    const uint64_t bytes = source.mipmapped != 0 ? texconv::Area(texconv::PowerOfTwoAtLeast2(pitch),
                                                                 texconv::PowerOfTwoAtLeast2(source.height)) * B
                                                 : texconv::Area(pitch, source.height) * B;
    // The destination keeps its own texel count and row pitch.
    const uint32_t texelCount = destination.texelCount;
    const uint32_t rowPitch = destination.rowPitch;
    destination.CopyHeaderFrom(source);
    destination.texelCount = texelCount;
    destination.rowPitch = rowPitch;
    if (destination.Allocate(bytes) != 0) return -1;
    for (uint32_t y = 0; y < source.height; ++y) {
        texconv::ConvertRun<4, B, kEncode>(source.pixels + uint64_t{y} * source.width * 4,
                                           destination.pixels + uint64_t{y} * pitch * B, source.width);
    }
    destination.swizzled = 0;
    return 0;
}

// A square of side 2 to 4096 in Morton order.
template <uint32_t B, TexelFn kEncode>
int32_t EncodeGxmSwizzled(const ImageBuffer& source, ImageBuffer& destination) {
    const uint32_t side = source.width;
    // Repeats the square test so that the function also holds when called directly, and adds the
    // limit of 4096 that TakesGxmSwizzledLayout does not check.
    if (source.height != side || !IsGxmSwizzleSide(side)) return -1;
    const uint64_t texels = texconv::Area(side, side);
    if (!texconv::Holds(source, texels * 4)) return -1;
    ImageBuffer morton;
    morton.CopyHeaderFrom(source);
    // Reordering is done on the 32-bit working texels, so one routine serves every texel size;
    // packing afterwards is correct because each texel is converted on its own.
    if (morton.Allocate(source.size) != 0 || GxmSwizzleSquare(side, source, morton) != 0) return -1;
    if (texconv::MakeTarget(source, destination, texels, B) != 0) return -1;
    texconv::ConvertRun<4, B, kEncode>(morton.pixels, destination.pixels, texels);
    destination.swizzled = 1;
    return 0;
}

// Square power-of-two images from side 2 take the swizzled layout (and fail above 4096), others the linear one.
bool TakesGxmSwizzledLayout(const ImageBuffer& image) {
    return image.width == image.height && image.width >= 2 && texconv::IsPowerOfTwo(image.width);
}

template <uint32_t kCode, uint32_t B, TexelFn kEncode>
int32_t EncodeGxmRow(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    // Written to the source itself before its header is copied, so the caller's image keeps this
    // code afterwards.
    source.formatCode = kCode;
    if (TakesGxmSwizzledLayout(source)) return EncodeGxmSwizzled<B, kEncode>(source, destination);
    return EncodeGxmLinear<B, kEncode>(source, destination);
}

// The image encoded to 32-bit entries, then indexed: one byte per texel, colours in order of first appearance.
template <uint32_t kCode, TexelFn kEntryEncode>
int32_t EncodeGxmP8(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination) {
    // Replaces the caller's palette before the image is checked, so a later failure does not bring
    // the old one back.
    if (palette.Allocate(4, 256) != 0) return -1;
    source.formatCode = kCode;
    ImageBuffer entries;
    const bool swizzled = TakesGxmSwizzledLayout(source);
    const int32_t result = swizzled ? EncodeGxmSwizzled<4, kEntryEncode>(source, entries)
                                    : EncodeGxmLinear<4, kEntryEncode>(source, entries);
    if (result != 0) return -1;
    // Linear rows are 8-texel aligned; a swizzled square is read as rows of its side.
    entries.rowPitch = swizzled ? entries.width : static_cast<uint32_t>(texconv::RoundUp(entries.width, 8));
    return palette.IndexImage(entries, destination);
}

// The encoder is built from template arguments because WriteGxtRow needs it at compile time; the
// decoder is only stored, so it can be an ordinary argument.
template <uint32_t kCode, uint32_t B, TexelFn kEncode>
constexpr FormatEntry GxmEncodableRow(ConvertOp decode) {
    return {kCode, 0, decode, EncodeGxmRow<kCode, B, kEncode>, WriteGxtRow<EncodeGxmRow<kCode, B, kEncode>>, B, 0};
}
constexpr FormatEntry GxmDecodeOnlyRow(uint32_t code, ConvertOp decode, uint32_t texelDescriptor) {
    // Descriptors from kIndexedTexels up mark palette formats, whose last field is 4, matching the
    // 32-bit entries the decoders look up; direct formats get 0.
    return {code, 0, decode, nullptr, nullptr, texelDescriptor, texelDescriptor >= kIndexedTexels ? 4u : 0u};
}
constexpr FormatEntry GxmP8Row(uint32_t code, ConvertOp decode, ConvertOp encode, WriteOp write) {
    return {code, 0, decode, encode, write, kIndexedTexels + 256, 4};
}

constexpr uint32_t kP4 = kIndexedTexels + 16;
constexpr uint32_t kP8 = kIndexedTexels + 256;

}  // namespace

// A named function, so that the table can use it both as the encode operation and as the argument
// of WriteGxtRow. Its entry order must match the decoder of the same code, number 1 of
// kGxm8888Decoders.
int32_t EncodeGxmP8Argb(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination) {
    return EncodeGxmP8<0x95001000, kGxmArgbEntryEncoder>(source, palette, destination);
}
int32_t EncodeGxmP8Rgba(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination) {
    return EncodeGxmP8<0x95002000, kGxmRgbaEntryEncoder>(source, palette, destination);
}

// In the 32-bit, P4 and P8 rows, bits 12-14 of the code are the index into kGxm8888Decoders:
// 0x0C005000 uses number 5. Codes that differ only in the top byte share that order. The array
// holds 44 formats and an empty end row, so adding a format means raising the size here and in the
// declaration and keeping the empty row last.
const std::array<FormatEntry, 45> GxmFormatTable = {{
    // U8U8U8U8
    GxmEncodableRow<0x0C001000, 4, kGxmArgbEntryEncoder>(DecodeGxm32<kGxm8888Decoders[1]>),
    GxmDecodeOnlyRow(0x0C000000, DecodeGxm32<kGxm8888Decoders[0]>, 4),
    GxmEncodableRow<0x0C002000, 4, kGxmRgbaEntryEncoder>(DecodeGxm32<kGxm8888Decoders[2]>),
    GxmDecodeOnlyRow(0x0C003000, DecodeGxm32<kGxm8888Decoders[3]>, 4),
    GxmDecodeOnlyRow(0x0C005000, DecodeGxm32<kGxm8888Decoders[5]>, 4),
    GxmDecodeOnlyRow(0x0C004000, DecodeGxm32<kGxm8888Decoders[4]>, 4),
    GxmDecodeOnlyRow(0x0C006000, DecodeGxm32<kGxm8888Decoders[6]>, 4),
    GxmDecodeOnlyRow(0x0C007000, DecodeGxm32<kGxm8888Decoders[7]>, 4),
    // U4U4U4U4
    GxmEncodableRow<0x02001000, 2, RgbaToGxm4444<8, 4, 0, -1>>(DecodeGxm16<Gxm4444ToRgba<8, 4, 0, 12>>),
    GxmDecodeOnlyRow(0x02000000, DecodeGxm16<Gxm4444ToRgba<0, 4, 8, 12>>, 2),
    GxmEncodableRow<0x02002000, 2, RgbaToGxm4444<12, 8, 4, 0>>(DecodeGxm16<Gxm4444ToRgba<12, 8, 4, 0>>),
    GxmDecodeOnlyRow(0x02003000, DecodeGxm16<Gxm4444ToRgba<4, 8, 12, 0>>, 2),
    GxmDecodeOnlyRow(0x02005000, DecodeGxm16<Gxm4444ToRgba<8, 4, 0, -1>>, 2),
    GxmDecodeOnlyRow(0x02004000, DecodeGxm16<Gxm4444ToRgba<0, 4, 8, -1>>, 2),
    GxmDecodeOnlyRow(0x02006000, DecodeGxm16<Gxm4444ToRgba<12, 8, 4, -1>>, 2),
    GxmDecodeOnlyRow(0x02007000, DecodeGxm16<Gxm4444ToRgba<4, 8, 12, -1>>, 2),
    // U1U5U5U5 (swizzles 2 and 3 are U5U5U5U1)
    GxmEncodableRow<0x04001000, 2, RgbaToGxm1555<10, 5, 0, 15>>(DecodeGxm16<Gxm1555ToRgba<10, 5, 0, 15>>),
    GxmDecodeOnlyRow(0x04000000, DecodeGxm16<Gxm1555ToRgba<0, 5, 10, 15>>, 2),
    GxmEncodableRow<0x04002000, 2, RgbaToGxm1555<11, 6, 1, 0>>(DecodeGxm16<Gxm1555ToRgba<11, 6, 1, 0>>),
    GxmDecodeOnlyRow(0x04003000, DecodeGxm16<Gxm1555ToRgba<1, 6, 11, 0>>, 2),
    GxmDecodeOnlyRow(0x04005000, DecodeGxm16<Gxm1555ToRgba<10, 5, 0, -1>>, 2),
    GxmDecodeOnlyRow(0x04004000, DecodeGxm16<Gxm1555ToRgba<0, 5, 10, -1>>, 2),
    GxmDecodeOnlyRow(0x04006000, DecodeGxm16<Gxm1555ToRgba<11, 6, 1, -1>>, 2),
    GxmDecodeOnlyRow(0x04007000, DecodeGxm16<Gxm1555ToRgba<1, 6, 11, -1>>, 2),
    // U5U6U5
    GxmEncodableRow<0x05001000, 2, RgbaToGxm565>(DecodeGxm16<Gxm565ToRgba<11, 0>>),
    GxmDecodeOnlyRow(0x05000000, DecodeGxm16<Gxm565ToRgba<0, 11>>, 2),
    // U8
    GxmEncodableRow<0x00001000, 1, RgbaToGxmLuminance>(DecodeGxm8<GxmLuminanceToRgba>),
    GxmEncodableRow<0x00006000, 1, RgbaToGxmAlphaLuminance>(DecodeGxm8<GxmAlphaLuminanceToRgba>),
    // P4
    GxmDecodeOnlyRow(0x94001000, DecodeGxmP4<kGxm8888Decoders[1]>, kP4),
    GxmDecodeOnlyRow(0x94000000, DecodeGxmP4<kGxm8888Decoders[0]>, kP4),
    GxmDecodeOnlyRow(0x94002000, DecodeGxmP4<kGxm8888Decoders[2]>, kP4),
    GxmDecodeOnlyRow(0x94003000, DecodeGxmP4<kGxm8888Decoders[3]>, kP4),
    GxmDecodeOnlyRow(0x94005000, DecodeGxmP4<kGxm8888Decoders[5]>, kP4),
    GxmDecodeOnlyRow(0x94004000, DecodeGxmP4<kGxm8888Decoders[4]>, kP4),
    GxmDecodeOnlyRow(0x94006000, DecodeGxmP4<kGxm8888Decoders[6]>, kP4),
    GxmDecodeOnlyRow(0x94007000, DecodeGxmP4<kGxm8888Decoders[7]>, kP4),
    // P8
    GxmP8Row(0x95001000, DecodeGxmP8<kGxm8888Decoders[1]>, EncodeGxmP8Argb, WriteGxtRow<EncodeGxmP8Argb>),
    GxmDecodeOnlyRow(0x95000000, DecodeGxmP8<kGxm8888Decoders[0]>, kP8),
    GxmP8Row(0x95002000, DecodeGxmP8<kGxm8888Decoders[2]>, EncodeGxmP8Rgba, WriteGxtRow<EncodeGxmP8Rgba>),
    GxmDecodeOnlyRow(0x95003000, DecodeGxmP8<kGxm8888Decoders[3]>, kP8),
    GxmDecodeOnlyRow(0x95005000, DecodeGxmP8<kGxm8888Decoders[5]>, kP8),
    GxmDecodeOnlyRow(0x95004000, DecodeGxmP8<kGxm8888Decoders[4]>, kP8),
    GxmDecodeOnlyRow(0x95006000, DecodeGxmP8<kGxm8888Decoders[6]>, kP8),
    GxmDecodeOnlyRow(0x95007000, DecodeGxmP8<kGxm8888Decoders[7]>, kP8),
    FormatEntry{},
}};
