/*
 * Converts GNM texels to and from rows of RGBA bytes and fills the texture record that describes a
 * tiled image. The table ties each format code to a decoder and, for some codes, to an encoder and
 * a writer built around that encoder. Decoding undoes the tiling first, then converts row by row
 * and drops the padding. Encoding runs the other way: PadImage, TileGnm, then one conversion over
 * all texels. Padding and tiling therefore work on 32-bit texels whatever the channel order, and
 * the swizzled flag tells the steps which layout they have been given.
 */
#include "texconv/gnm_formats.h"

#include "texconv/gnf_writer.h"
#include "texconv/morton_swizzle.h"
#include "texconv/texel_codec.h"

#include <cstring>

namespace {

using texconv::TexelFn;

void GnmCopyTexel(const uint8_t* in, uint8_t* out) { std::memcpy(out, in, 4); }
// Moves signed bytes to the unsigned range, modulo 256: 0 to 127 gain 128, negative values gain
// 127. So 0 becomes 128, 127 becomes 255, 129 (-127) becomes 0 and 255 (-1) becomes 126. The
// comparison includes 128 (-128) so that it ends at 0 too; without the extra 1 it would come out
// as 255.
void GnmSnormToRgba(const uint8_t* in, uint8_t* out) {
    for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(in[c] + 127 + (in[c] <= 128 ? 1 : 0));
}
// Flipping the top bit adds 128 modulo 256, which keeps signed values in order: -128 becomes 0, 0
// becomes 128 and 127 becomes 255.
void GnmSintToRgba(const uint8_t* in, uint8_t* out) {
    for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(in[c] ^ 0x80);
}
// Its own inverse, so the table uses it both to decode and to encode. The two texels must not
// share memory, because out[0] is written before in[0] is read.
void GnmSwapRedBlue(const uint8_t* in, uint8_t* out) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = in[3];
}
void GnmSwapRedBlueOpaque(const uint8_t* in, uint8_t* out) {
    GnmSwapRedBlue(in, out);
    out[3] = 255;
}

// Padded sides of a tiled image: multiples of 8.
uint32_t GnmPaddedSide(uint32_t side) { return static_cast<uint32_t>(texconv::RoundUp(side, kGnmTileSide)); }

// The size test comes first so that the 16-bit read at offset 4 stays inside the record.
bool GnmTiledDescriptor(const ImageBuffer& image) {
    return image.descriptor.size() >= 6 && ByteReader(image.descriptor, "GNM texture record").U16At(4) == 8;
}

template <TexelFn kDecode>
int32_t DecodeGnm(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    const uint32_t width = source.width;
    const uint32_t height = source.height;
    if (source.swizzled != 0) {
        ImageBuffer rows;
        if (DetileGnm(source, rows) != 0) return -1;
        if (texconv::MakeTarget(source, destination, texconv::Area(width, height), 4) != 0) return -1;
        for (uint32_t y = 0; y < height; ++y) {
            // Detiled rows are as wide as the padded image, so they are read at rows.width but
            // written at width. At width 10 the rows start 64 bytes apart and 40 bytes of each are
            // kept.
            texconv::ConvertRun<4, 4, kDecode>(rows.pixels + uint64_t{y} * rows.width * 4,
                                               destination.pixels + uint64_t{y} * width * 4, width);
        }
        return 0;
    }
    // Untiled: rows at the pitch the texture record gives, which must hold a whole row.
    if (source.descriptor.size() < 32) return -1;
    const uint64_t pitch = ByteReader(source.descriptor, "GNM texture record").U32At(28, "pitch");
    if (height > 1 && pitch < uint64_t{width} * 4) return -1;
    // The last row needs only its own texels, not a full pitch: width 10, height 3 and pitch 64
    // need 2 x 64 + 40 = 168 bytes. Height 0 is split off because height - 1 would wrap.
    const uint64_t needed = height == 0 ? 0 : (height - 1) * pitch + uint64_t{width} * 4;
    if (!texconv::Holds(source, needed)) return -1;
    if (texconv::MakeTarget(source, destination, texconv::Area(width, height), 4) != 0) return -1;
    for (uint32_t y = 0; y < height; ++y) {
        texconv::ConvertRun<4, 4, kDecode>(source.pixels + y * pitch, destination.pixels + uint64_t{y} * width * 4,
                                           width);
    }
    return 0;
}

template <uint32_t kCode, TexelFn kEncode>
int32_t EncodeGnm(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    source.formatCode = kCode;
    ImageBuffer padded;
    ImageBuffer tiled;
    if (PadImage(source, padded, kGnmTileSide) != 0 || TileGnm(padded, tiled) != 0) return -1;
    const uint64_t texels = texconv::Area(tiled.width, tiled.height);
    if (texconv::MakeTarget(tiled, destination, texels, 4) != 0) return -1;
    texconv::ConvertRun<4, 4, kEncode>(tiled.pixels, destination.pixels, texels);
    // The pixels keep their padded extent while the header returns to the unpadded sides;
    // DetileGnm and FillGnfDescriptor work out padded sides from these themselves.
    destination.width = source.width;
    destination.height = source.height;
    destination.swizzled = 1;
    return 0;
}

template <uint32_t kCode, TexelFn kDecode, TexelFn kEncode>
constexpr FormatEntry GnmEncodableRow() {
    // The same encoder fills the encode slot and is bound into the writer, so both give the same
    // texels for a code.
    return {kCode, 0, DecodeGnm<kDecode>, EncodeGnm<kCode, kEncode>, WriteGnfRow<EncodeGnm<kCode, kEncode>>, 4, 0};
}
template <uint32_t kCode, TexelFn kDecode>
constexpr FormatEntry GnmDecodeOnlyRow() {
    return {kCode, 0, DecodeGnm<kDecode>, nullptr, nullptr, 4, 0};
}

}  // namespace

// The destination selects explain the choice of functions: 0x00FAC90A holds 4, 5, 6, 7 from bit 12
// up and is copied as it is, 0x00F2E90A holds 6, 5, 4, 7 and swaps red and blue. 0x0032E90A ends
// in 1 instead of 7, so its decoder ignores the stored alpha and writes 255.
const std::array<FormatEntry, 10> GnmFormatTable = {{
    GnmEncodableRow<0x00FAC90A, GnmCopyTexel, GnmCopyTexel>(),              // R8G8B8A8 sRGB
    GnmEncodableRow<0x00FAC00A, GnmCopyTexel, GnmCopyTexel>(),              // R8G8B8A8 UNorm
    GnmDecodeOnlyRow<0x00FAC10A, GnmSnormToRgba>(),                          // R8G8B8A8 SNorm
    GnmDecodeOnlyRow<0x00FAC40A, GnmCopyTexel>(),                            // R8G8B8A8 UInt
    GnmDecodeOnlyRow<0x00FAC50A, GnmSintToRgba>(),                           // R8G8B8A8 SInt
    GnmEncodableRow<0x00F2E90A, GnmSwapRedBlue, GnmSwapRedBlue>(),          // B8G8R8A8 sRGB
    GnmEncodableRow<0x0032E90A, GnmSwapRedBlueOpaque, GnmSwapRedBlue>(),    // B8G8R8X8 sRGB, alpha kept
    GnmDecodeOnlyRow<0x00F2E00A, GnmSwapRedBlue>(),                          // B8G8R8A8 UNorm
    GnmDecodeOnlyRow<0x0032E00A, GnmSwapRedBlueOpaque>(),                    // B8G8R8X8 UNorm
    FormatEntry{},
}};

// A 5 x 3 image with multiple 8 becomes 8 x 8; with the mipmapped flag set it becomes 8 x 4 and
// the multiple only has to be non-zero.
int32_t PadImage(const ImageBuffer& source, ImageBuffer& destination, uint32_t multiple) {
    if (multiple == 0) return -1;
    const uint64_t rowBytes = uint64_t{source.width} * 4;
    if (!texconv::Holds(source, rowBytes * source.height)) return -1;
    const bool powerOfTwo = source.mipmapped != 0;
    const uint64_t width = powerOfTwo ? texconv::PowerOfTwoAtLeast2(source.width) : texconv::RoundUp(source.width, multiple);
    const uint64_t height =
        powerOfTwo ? texconv::PowerOfTwoAtLeast2(source.height) : texconv::RoundUp(source.height, multiple);
    // The sides are rounded in 64 bits because one just below 2^32 can round up to 2^32, which the
    // 32-bit header fields cannot hold.
    if (width > 0xFFFFFFFFu || height > 0xFFFFFFFFu) return -1;
    if (texconv::MakeTarget(source, destination, width * height, 4) != 0) return -1;
    destination.width = static_cast<uint32_t>(width);
    destination.height = static_cast<uint32_t>(height);
    for (uint32_t y = 0; y < source.height; ++y) {
        std::memcpy(destination.pixels + y * width * 4, source.pixels + y * rowBytes, rowBytes);
    }
    return 0;
}

int32_t TileGnm(const ImageBuffer& source, ImageBuffer& destination) {
    const uint32_t width = source.width;
    const uint32_t height = source.height;
    // Whole tiles only: both sides multiples of 8 (so the texel count is a multiple of 64).
    if (width % kGnmTileSide != 0 || height % kGnmTileSide != 0) return -1;
    const uint64_t texels = texconv::Area(width, height);
    if (!texconv::Holds(source, texels * 4)) return -1;
    if (texconv::MakeTarget(source, destination, texels, 4) != 0) return -1;
    const uint32_t tilesPerRow = width / kGnmTileSide;
    const uint64_t tiles = texels / 64;
    for (uint64_t t = 0; t < tiles; ++t) {
        // At width 32 there are four tiles to a row, so tile 5 has column 8 and row 8 and starts
        // at byte (8 x 32 + 8) x 4 = 1056. A zero width gives no tiles, so the loop never divides
        // by a zero tilesPerRow.
        const uint64_t column = t % tilesPerRow * kGnmTileSide;
        const uint64_t row = t / tilesPerRow * kGnmTileSide;
        const uint64_t origin = (row * width + column) * 4;
        GatherMortonBlock8x8(destination.Bytes().subspan(t * kGnmTileBytes, kGnmTileBytes),
                             source.Bytes().subspan(origin), width);
    }
    destination.swizzled = 1;
    return 0;
}

int32_t DetileGnm(const ImageBuffer& source, ImageBuffer& destination) {
    if (!GnmTiledDescriptor(source)) return -1;
    const uint32_t width = GnmPaddedSide(source.width);
    const uint32_t height = GnmPaddedSide(source.height);
    if (width < source.width || height < source.height) return -1;  // a side too large to pad
    // Whole tiles must be present, even for partly used ones: a 10 x 5 image pads to 16 x 8, which
    // is 128 texels, two tiles and 512 bytes.
    const uint64_t texels = texconv::Area(width, height);
    if (!texconv::Holds(source, texels * 4)) return -1;
    if (texconv::MakeTarget(source, destination, texels, 4) != 0) return -1;
    destination.width = width;
    destination.height = height;
    const uint32_t tilesPerRow = width / kGnmTileSide;
    const uint64_t tiles = texels / 64;
    for (uint64_t t = 0; t < tiles; ++t) {
        const uint64_t column = t % tilesPerRow * kGnmTileSide;
        const uint64_t row = t / tilesPerRow * kGnmTileSide;
        ScatterMortonBlock(4, source.Bytes().subspan(t * kGnmTileBytes, kGnmTileBytes),
                           destination.Bytes().subspan((row * width + column) * 4), width);
    }
    destination.swizzled = 0;
    return 0;
}

// Bytes 0 to 3 are left alone for the caller. Both sides must be at least 1, and a mipmapped image
// needs a level count of at least 1, because one is subtracted from each.
void FillGnfDescriptor(std::span<uint8_t, 32> descriptor, const ImageBuffer& image) {
    uint8_t* d = descriptor.data();
    const uint32_t code = image.formatCode;
    const uint32_t lastLevel = image.mipmapped != 0 ? image.level - 1 : 0;
    const uint32_t paddedWidth = GnmPaddedSide(image.width);
    const uint32_t paddedHeight = GnmPaddedSide(image.height);
    std::memset(d + 4, 0, 28);
    texconv::StoreLe16(d + 4, 8);
    d[6] = static_cast<uint8_t>((code & 0xFF) << 4);
    d[7] = static_cast<uint8_t>(((code >> 8) & 0xF) << 2);
    // Sides are stored less one in 12 bits each, so 4096 is the largest that fits. 1024 x 512
    // gives 0x3FF | 0x1FF << 14 = 0x7FC3FF.
    texconv::StoreLe32(d + 8, ((image.width - 1) & 0xFFF) | ((image.height - 1) & 0xFFF) << 14);
    texconv::StoreLe16(d + 12, (code >> 12) & 0xFFF);
    d[14] = static_cast<uint8_t>(0xD0 + (lastLevel & 0xF));
    d[15] = lastLevel > 0 ? 0x96 : 0x94;
    texconv::StoreLe16(d + 16, 0xE000);
    // The row length in tiles, less one: width 1020 pads to 1024, which is 128 tiles, stored as
    // 127.
    texconv::StoreLe16(d + 18, paddedWidth / 8 - 1);
    // For tiled data this field holds the byte size of the padded image, 512 for 10 x 5, not a row
    // pitch; DecodeGnm reads it as a pitch only when the swizzled flag is clear.
    texconv::StoreLe32(d + 28, static_cast<uint32_t>(uint64_t{paddedWidth / 8} * (paddedHeight / 8) * kGnmTileBytes));
}
