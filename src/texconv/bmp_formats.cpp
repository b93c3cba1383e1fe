/*
 * Converts bitmap rows to and from 4-byte R, G, B, A texels and assembles BMP files. Small texel
 * functions are bound as template arguments into shared row loops, which also turn the row order
 * over where needed. Decoders check the source size before MakeBmpRgbaTarget prepares the
 * destination, then fill it; encoders and file writers share EncodeBmpRows and differ in row pitch
 * and start offset. Indexed images have a loop of their own, since a texel can be smaller than a
 * byte and its colour comes from the palette. A nonzero result means failure.
 */
#include "texconv/bmp_formats.h"

#include "texconv/texel_codec.h"

#include <cstring>

namespace {

// Exchanges bytes 0 and 2, so applying it twice restores the input. The two texels must not
// overlap: out[0] is written before in[0] is read.
void BmpBgraToRgba(const uint8_t* in, uint8_t* out) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = in[3];
}
void BmpAbgrToRgba(const uint8_t* in, uint8_t* out) {
    out[0] = in[3];
    out[1] = in[2];
    out[2] = in[1];
    out[3] = in[0];
}
void BmpBgrToRgba(const uint8_t* in, uint8_t* out) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    // The stored texel has no alpha, so the result is opaque.
    out[3] = 255;
}
void RgbaToBmpBgra(const uint8_t* in, uint8_t* out) { BmpBgraToRgba(in, out); }  // the same exchange of R and B
void RgbaToBmpBgr(const uint8_t* in, uint8_t* out) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
}

// Rows of B-byte texels to the working form, output rows top-down whatever the stored order.
template <uint32_t B, texconv::TexelFn kConvert>
int32_t DecodeBmpRows(const ImageBuffer& source, ImageBuffer& destination) {
    const uint64_t rowBytes = uint64_t{source.width} * B;
    if (!texconv::Holds(source, rowBytes * source.height)) return -1;
    if (MakeBmpRgbaTarget(source, destination) != 0) return -1;
    const bool topDown = source.attributeA != 0;
    for (uint32_t y = 0; y < source.height; ++y) {
        // In a bottom-up source of height 4, output row 0 comes from stored row 3 and output row 3
        // from stored row 0.
        const uint32_t stored = topDown ? y : source.height - 1 - y;
        texconv::ConvertRun<B, 4, kConvert>(source.pixels + stored * rowBytes,
                                            destination.pixels + uint64_t{y} * source.width * 4, source.width);
    }
    return 0;
}

// A top-down working-form image to bottom-up rows of B-byte texels, rows `pitch` bytes apart.
template <uint32_t B, texconv::TexelFn kConvert>
void EncodeBmpRows(const ImageBuffer& source, uint8_t* out, uint64_t pitch) {
    // Output row 0 is the last source row: with height 3 the source rows are taken in the order 2,
    // 1, 0.
    for (uint32_t y = 0; y < source.height; ++y) {
        texconv::ConvertRun<4, B, kConvert>(source.pixels + (uint64_t{source.height} - 1 - y) * source.width * 4,
                                            out + y * pitch, source.width);
    }
}

// Fills the 14-byte file header and the 40-byte info header behind it, together the 54 bytes of
// kBmpHeaderSize. All numbers are little-endian.
void StoreBmpHeader(uint8_t* out, const ImageBuffer& image, uint32_t bitsPerPixel, uint32_t imageSize) {
    out[0] = 'B';
    out[1] = 'M';
    texconv::StoreLe32(out + 2, kBmpHeaderSize + imageSize);
    texconv::StoreLe32(out + 10, kBmpHeaderSize);
    texconv::StoreLe32(out + 14, 40);
    texconv::StoreLe32(out + 18, image.width);
    // A positive height declares bottom-up rows, which is the order EncodeBmpRows writes; changing
    // one means changing the other.
    texconv::StoreLe32(out + 22, image.height);
    texconv::StoreLe16(out + 26, 1);
    texconv::StoreLe16(out + 28, bitsPerPixel);
    texconv::StoreLe32(out + 34, imageSize);
}

// Writes a file of the first image: B-byte texels, rows padded to `alignment` bytes.
template <uint32_t B, texconv::TexelFn kConvert>
int32_t WriteBmpFile(std::span<ImageBuffer> images, ImageBuffer& file, uint32_t alignment) {
    if (images.empty()) return -1;
    const ImageBuffer& image = images[0];
    if (!texconv::Holds(image, texconv::Area(image.width, image.height) * 4)) return -1;
    // A 24-bit row of 5 texels has 15 bytes and gets a pitch of 16 with an alignment of 4.
    const uint64_t pitch = texconv::RoundUp(uint64_t{image.width} * B, alignment);
    const uint64_t imageSize = pitch * image.height;
    // The header stores sizes in 32 bits. This limit also keeps the cast of imageSize below from
    // losing bits.
    if (kBmpHeaderSize + imageSize > 0xFFFFFFFFu) return -1;
    if (file.Allocate(kBmpHeaderSize + imageSize) != 0) return -1;
    StoreBmpHeader(file.pixels, image, B * 8, static_cast<uint32_t>(imageSize));
    EncodeBmpRows<B, kConvert>(image, file.pixels + kBmpHeaderSize, pitch);
    return 0;
}

}  // namespace

// The number added to kIndexedTexels is 2 to the power of the bit depth, the count of possible
// indices. Indexed depths can only be decoded, so their encode and write entries are null.
const std::array<FormatEntry, 6> BmpFormatTable = {{
    {32, 0, DecodeBmp32, EncodeBmp32, WriteBmp32, 4, 0},
    {24, 0, DecodeBmp24, EncodeBmp24, WriteBmp24, 3, 0},
    {8, 0, DecodeBmpIndexed, nullptr, nullptr, kIndexedTexels + 256, 4},
    {4, 0, DecodeBmpIndexed, nullptr, nullptr, kIndexedTexels + 16, 4},
    {1, 0, DecodeBmpIndexed, nullptr, nullptr, kIndexedTexels + 2, 4},
    FormatEntry{},
}};

int32_t MakeBmpRgbaTarget(const ImageBuffer& source, ImageBuffer& destination) {
    const uint64_t bytes = texconv::Area(source.width, source.height) * 4;
    // The copied header brings the source's format code along, so the code has to be replaced
    // after the copy.
    destination.CopyHeaderFrom(source);
    destination.formatCode = 32;
    return destination.Allocate(bytes);
}

int32_t DecodeBmp32(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    if (source.attributeB != 0) return DecodeBmpRows<4, BmpAbgrToRgba>(source, destination);
    return DecodeBmpRows<4, BmpBgraToRgba>(source, destination);
}

int32_t DecodeBmp24(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    return DecodeBmpRows<3, BmpBgrToRgba>(source, destination);
}

int32_t DecodeBmpIndexed(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination) {
    const uint32_t bits = source.formatCode;
    if (bits != 1 && bits != 4 && bits != 8) return -1;
    // Rounds a row up to whole bytes: 9 texels of 1 bit take (9 + 7) / 8 = 2 bytes.
    const uint64_t rowBytes = (uint64_t{source.width} * bits + 7) / 8;
    if (!texconv::Holds(source, rowBytes * source.height)) return -1;
    if (MakeBmpRgbaTarget(source, destination) != 0) return -1;
    const uint32_t entrySize = palette.entrySize;
    const uint32_t held = palette.HeldEntries();
    // The destination is already allocated here, so a refused palette has to release it before
    // returning.
    if (held == 0 || (entrySize != 3 && entrySize != 4)) {
        destination.Release();
        return -1;
    }
    const uint32_t mask = (1u << bits) - 1;
    const bool topDown = source.attributeA != 0;
    for (uint32_t y = 0; y < source.height; ++y) {
        const uint8_t* row = source.pixels + y * rowBytes;
        // Here the source is read in stored order and the output row is turned over, the reverse
        // of DecodeBmpRows with the same result.
        const uint32_t outRow = topDown ? y : source.height - 1 - y;
        uint8_t* out = destination.pixels + uint64_t{outRow} * source.width * 4;
        for (uint32_t x = 0; x < source.width; ++x, out += 4) {
            const uint64_t bit = uint64_t{x} * bits;
            // The leftmost texel sits in the highest bits of a byte. With 4 bits, x = 2 gives bit
            // 8, so byte 1 shifted by 4, the high half; x = 3 gives bit 12, so byte 1 shifted by
            // 0, the low half.
            const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
            // A palette shorter than the bit depth allows is accepted until a texel uses an entry
            // it lacks; then the partly filled destination is dropped.
            if (index >= held) {
                destination.Release();
                return -1;
            }
            const uint8_t* entry = palette.entries + index * entrySize;
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
            // Entries of 3 bytes carry no alpha and decode as opaque.
            out[3] = entrySize == 4 ? entry[3] : 255;
        }
    }
    return 0;
}

int32_t EncodeBmp32(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    const uint64_t bytes = texconv::Area(source.width, source.height) * 4;
    if (!texconv::Holds(source, bytes)) return -1;
    destination.CopyHeaderFrom(source);
    destination.formatCode = 32;
    if (destination.Allocate(source.size) != 0) return -1;
    EncodeBmpRows<4, RgbaToBmpBgra>(source, destination.pixels, uint64_t{source.width} * 4);
    return 0;
}

int32_t EncodeBmp24(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    const uint64_t texels = texconv::Area(source.width, source.height);
    if (!texconv::Holds(source, texels * 4)) return -1;
    destination.CopyHeaderFrom(source);
    destination.formatCode = 24;
    if (destination.Allocate(texels * 3) != 0) return -1;
    // The pitch is exactly the texel bytes, so rows follow each other without the padding
    // WriteBmp24 adds.
    EncodeBmpRows<3, RgbaToBmpBgr>(source, destination.pixels, uint64_t{source.width} * 3);
    return 0;
}

int32_t WriteBmp32(std::span<ImageBuffer> images, ImageBuffer& file) {
    // The empty test must stay first, because the size test reads images[0].
    if (images.empty() || images[0].size != texconv::Area(images[0].width, images[0].height) * 4) return -1;
    // Rows of 4-byte texels are already multiples of 4 bytes, as BMP requires, so an alignment of
    // 1 is enough.
    return WriteBmpFile<4, RgbaToBmpBgra>(images, file, 1);
}

int32_t WriteBmp24(std::span<ImageBuffer> images, ImageBuffer& file) {
    return WriteBmpFile<3, RgbaToBmpBgr>(images, file, 4);
}
