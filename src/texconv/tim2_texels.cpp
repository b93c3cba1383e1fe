/*
 * Converts TIM2 pictures to and from 32-bit RGBA, for 16-, 24- and 32-bit texels and for 4- and
 * 8-bit indices into a CLUT. Direct texels take one pass through ConvertTim2Texels. Indexed
 * decoding first expands the CLUT into a 256-entry colour table, undoing its stored order, and
 * then looks up each index; encoding has IndexImage build colours and indices, then writes the
 * CLUT. The entry size comes from the picture header when decoding and from attributeA when
 * encoding. Tim2ImageTypeTable ties these functions to the format codes.
 */
#include "texconv/tim2_texels.h"

#include "texconv/texel_codec.h"
#include "texconv/tim2_writer.h"

#include <cstring>

namespace {

using texconv::TexelFn;

constexpr uint32_t kTim2ClutTypeOffset = 18;  // in the picture header
// Both flags share a byte with the entry size code in the low nibble, and they work in opposite
// senses: 0x80 set selects the plain order for 8-bit pictures, 0x40 set selects the rearranged
// order for 4-bit ones. 0x83 is thus 4-byte entries in plain order.
constexpr uint8_t kTim2PlainClut8 = 0x80;
constexpr uint8_t kTim2CsmClut4 = 0x40;

// Red is in the low five bits and alpha in bit 15. Packing drops three bits per colour, so 200
// becomes 25 and comes back as 206; alpha from 128 up sets the bit and returns as 255, lower alpha
// returns as 0.
void Tim2Texel16ToRgba(const uint8_t* in, uint8_t* out) { texconv::Unpack555<0, 5, 10, 15>(LoadLe16(in), out); }
void RgbaToTim2Texel16(const uint8_t* in, uint8_t* out) {
    texconv::StoreLe16(out, texconv::Pack555<0, 5, 10, 15, 128>(in));
}
void Tim2Texel24ToRgba(const uint8_t* in, uint8_t* out) {
    std::memcpy(out, in, 3);
    out[3] = 255;
}
void RgbaToTim2Texel24(const uint8_t* in, uint8_t* out) { std::memcpy(out, in, 3); }
void Tim2Texel32Copy(const uint8_t* in, uint8_t* out) { std::memcpy(out, in, 4); }

// CLUT entry size in bytes of a CLUT type's low nibble (1, 2, 3), or 0.
uint32_t Tim2ClutEntrySize(uint32_t clutType) {
    switch (clutType & 0x0F) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        default: return 0;
    }
}

// Any size other than 2 or 3 gets the 4-byte copy, so callers must first limit the size to 2 to 4.
TexelFn Tim2EntryToRgba(uint32_t entrySize) {
    return entrySize == 2 ? Tim2Texel16ToRgba : entrySize == 3 ? Tim2Texel24ToRgba : Tim2Texel32Copy;
}
TexelFn RgbaToTim2Entry(uint32_t entrySize) {
    return entrySize == 2 ? RgbaToTim2Texel16 : entrySize == 3 ? RgbaToTim2Texel24 : Tim2Texel32Copy;
}

// Converts texel i of the source into texel i of a destination with the source's header and the given code.
template <uint32_t kInSize, uint32_t kOutSize, TexelFn kConvert>
int32_t ConvertTim2Texels(const ImageBuffer& source, ImageBuffer& destination, uint32_t formatCode) {
    const uint64_t texels = texconv::Area(source.width, source.height);
    if (!texconv::Holds(source, texels * kInSize)) return -1;
    if (texconv::MakeTarget(source, destination, texels, kOutSize) != 0) return -1;
    // Set after MakeTarget so that the header copied from the source cannot replace it.
    destination.formatCode = formatCode;
    texconv::ConvertRun<kInSize, kOutSize, kConvert>(source.pixels, destination.pixels, texels);
    return 0;
}

// Reads `entries` CLUT entries in blocks of 32 through the order table into 32-bit colours.
int32_t ReadTim2ClutEntries(const PaletteBuffer& clut, uint32_t clutEntrySize, PaletteBuffer& colours,
                            const std::array<uint8_t, 32>& order, uint32_t entries) {
    const uint32_t stride = clutEntrySize;
    // Testing entries * stride is enough although entries are read out of order: the table only
    // permutes within a block of 32, so no position passes the end as long as the entries fill
    // whole blocks or the order is the plain one.
    if (stride < 2 || stride > 4 || clut.entries == nullptr || clut.byteSize < entries * stride) return -1;
    if (colours.entrySize != 4 || colours.HeldEntries() < entries) return -1;
    const TexelFn convert = Tim2EntryToRgba(stride);
    for (uint32_t i = 0; i < entries; ++i) {
        // With the rearranged table, colour 40 is read from 32 + order[8] = 48.
        const uint32_t stored = i / 32 * 32 + order[i % 32];
        convert(clut.entries + stored * stride, colours.entries + i * 4);
    }
    colours.count = entries;
    return 0;
}

// Writes `entries` CLUT entries in blocks of 32 through the order table; colours not held are zero.
int32_t WriteTim2ClutEntries(const PaletteBuffer& colours, uint32_t clutEntrySize, PaletteBuffer& clut,
                             const std::array<uint8_t, 32>& order, uint32_t entries) {
    if (clutEntrySize < 2 || clutEntrySize > 4 || clut.Allocate(clutEntrySize, entries) != 0) return -1;
    const uint32_t held = colours.entrySize == 4 ? colours.HeldEntries() : 0;
    const TexelFn convert = RgbaToTim2Entry(clutEntrySize);
    for (uint32_t i = 0; i < entries; ++i) {
        // Here i is the stored position and the table yields the colour, the reverse of
        // ReadTim2ClutEntries. One table serves both directions because each is its own inverse.
        const uint32_t colour = i / 32 * 32 + order[i % 32];
        if (colour < held) convert(colours.entries + colour * 4, clut.entries + i * clutEntrySize);
    }
    clut.count = entries;
    return 0;
}

// The CLUT type byte of an indexed source's picture header, or -1 without one.
int32_t Tim2PictureClutType(const ImageBuffer& source) {
    // The signed result keeps -1 apart from every byte value, 0xFF included.
    if (source.descriptor.size() <= kTim2ClutTypeOffset) return -1;
    return source.descriptor[kTim2ClutTypeOffset];
}

// Indexed decode: the picture's CLUT through its order into colours, then each index looked up.
template <uint32_t kBitsPerIndex>
int32_t DecodeTim2Indexed(const ImageBuffer& source, PaletteBuffer& clut, ImageBuffer& destination) {
    const uint64_t texels = texconv::Area(source.width, source.height);
    // Rounded up to whole bytes: 15 texels of 4 bits need (60 + 7) / 8 = 8 bytes.
    const uint64_t sourceBytes = (texels * kBitsPerIndex + 7) / 8;
    const int32_t clutType = Tim2PictureClutType(source);
    const uint32_t entrySize = clutType < 0 ? 0 : Tim2ClutEntrySize(static_cast<uint32_t>(clutType));
    if (!texconv::Holds(source, sourceBytes) || entrySize == 0) {
        destination.Release();
        return -1;
    }
    if (MakeRgbaTarget(source, destination) != 0) return -1;
    PaletteBuffer colours;
    // All 256 slots are allocated even for 4-bit pictures, whose rearranged CLUT fills 32 of them,
    // so an 8-bit index cannot pass the end.
    int32_t result = colours.Allocate(4, 256);
    if (result == 0) {
        if constexpr (kBitsPerIndex == 8) {
            const bool plain = (clutType & kTim2PlainClut8) != 0;
            result = ReadTim2Clut8(clut, entrySize, colours, CsmIndexTables[plain ? 1 : 0]);
        } else {
            const bool csm = (clutType & kTim2CsmClut4) != 0;
            result = ReadTim2Clut4(clut, entrySize, colours, CsmIndexTables[csm ? 0 : 1]);
        }
    }
    if (result != 0) {
        destination.Release();
        return -1;
    }
    for (uint64_t i = 0; i < texels; ++i) {
        // The low nibble comes first and rows are not padded: in a picture 5 texels wide, row 1
        // starts at texel 5, the high nibble of byte 2.
        uint32_t index = source.pixels[i * kBitsPerIndex / 8];
        if constexpr (kBitsPerIndex == 4) index = (i % 2 == 0) ? index & 0x0F : index >> 4;
        std::memcpy(destination.pixels + i * 4, colours.entries + index * 4, 4);
    }
    return 0;
}

}  // namespace

// Table 0 swaps entries 8 to 15 with 16 to 23 in each block of 32; table 1 leaves the order alone.
// ReadTim2Clut4 compares against table 0 by value to choose its entry count.
const std::array<std::array<uint8_t, 32>, 2> CsmIndexTables = {{
    {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29,
     30, 31},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
     30, 31},
}};

// The first number of a row is the format code that the matching encoder sets. The 4-bit row holds
// nullptr in its third function slot, so test that slot before calling it.
const std::array<FormatEntry, 6> Tim2ImageTypeTable = {{
    {1, 0, DecodeTim2Rgba16, EncodeTim2Rgba16, WriteTim2Rgba16, 2, 0},
    {2, 0, DecodeTim2Rgb24, EncodeTim2Rgb24, WriteTim2Rgb24, 3, 0},
    {3, 0, DecodeTim2Rgba32, EncodeTim2Rgba32, WriteTim2Rgba32, 4, 0},
    {4, 0, DecodeTim2Index4, EncodeTim2Index4, nullptr, kIndexedTexels + 16, 4},
    {5, 0, DecodeTim2Index8, EncodeTim2Index8, WriteTim2Index8, kIndexedTexels + 256, 4},
    FormatEntry{},
}};

// Sizes the buffer from width x height rather than the source's texel count. Code 3 is the 32-bit
// row of Tim2ImageTypeTable.
int32_t MakeRgbaTarget(const ImageBuffer& source, ImageBuffer& destination) {
    if (texconv::MakeTarget(source, destination, texconv::Area(source.width, source.height), 4) != 0) return -1;
    destination.formatCode = 3;
    return 0;
}

int32_t DecodeTim2Rgba16(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    return ConvertTim2Texels<2, 4, Tim2Texel16ToRgba>(source, destination, 3);
}
int32_t EncodeTim2Rgba16(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    return ConvertTim2Texels<4, 2, RgbaToTim2Texel16>(source, destination, 1);
}
int32_t DecodeTim2Rgb24(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    return ConvertTim2Texels<3, 4, Tim2Texel24ToRgba>(source, destination, 3);
}
int32_t EncodeTim2Rgb24(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    return ConvertTim2Texels<4, 3, RgbaToTim2Texel24>(source, destination, 2);
}
int32_t DecodeTim2Rgba32(ImageBuffer& source, PaletteBuffer&, ImageBuffer& destination) {
    return ConvertTim2Texels<4, 4, Tim2Texel32Copy>(source, destination, 3);
}
// Both directions are the same 4-byte copy with code 3.
int32_t EncodeTim2Rgba32(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination) {
    return DecodeTim2Rgba32(source, palette, destination);
}

int32_t DecodeTim2Index8(ImageBuffer& source, PaletteBuffer& clut, ImageBuffer& destination) {
    return DecodeTim2Indexed<8>(source, clut, destination);
}
int32_t DecodeTim2Index4(ImageBuffer& source, PaletteBuffer& clut, ImageBuffer& destination) {
    return DecodeTim2Indexed<4>(source, clut, destination);
}

int32_t EncodeTim2Index8(ImageBuffer& source, PaletteBuffer& clut, ImageBuffer& destination) {
    PaletteBuffer colours;
    if (colours.Allocate(4, 256) != 0 || colours.IndexImage(source, destination) != 0) return -1;
    destination.formatCode = 5;
    // attributeA must be 1, 2 or 3, for entries of 2, 3 or 4 bytes. The limit comes first because
    // Tim2ClutEntrySize looks only at the low nibble and would accept 0x83.
    const uint32_t entrySize = source.attributeA <= 3 ? Tim2ClutEntrySize(source.attributeA) : 0;
    // The CLUT is stored rearranged, the order DecodeTim2Index8 expects when flag 0x80 is clear.
    if (entrySize == 0 || WriteTim2Clut8(colours, entrySize, clut, CsmIndexTables[0]) != 0) {
        destination.Release();
        return -1;
    }
    return 0;
}

int32_t EncodeTim2Index4(ImageBuffer& source, PaletteBuffer& clut, ImageBuffer& destination) {
    PaletteBuffer colours;
    ImageBuffer indices;
    if (colours.Allocate(4, 16) != 0 || colours.IndexImage(source, indices) != 0) return -1;
    const uint32_t entrySize = source.attributeA <= 3 ? Tim2ClutEntrySize(source.attributeA) : 0;
    // The 4-bit CLUT is stored in plain order, matching a clear 0x40 flag on decode. It is written
    // before the destination is touched, so a later allocation failure leaves the new CLUT behind.
    if (entrySize == 0 || WriteTim2Clut4(colours, entrySize, clut, CsmIndexTables[1]) != 0) return -1;
    destination.CopyHeaderFrom(source);
    destination.formatCode = 4;
    // An odd count still needs a byte for its last texel: 5 texels take 3 bytes.
    const uint64_t packed = (uint64_t{indices.texelCount} + 1) / 2;
    if (destination.Allocate(packed + packed % 16) != 0) return -1;
    const uint64_t texels = destination.texelCount < indices.texelCount ? destination.texelCount : indices.texelCount;
    for (uint64_t i = 0; i < texels; ++i) {
        // Even texels go to the low nibble, as DecodeTim2Indexed reads them. The OR needs bytes
        // that start at zero and indices below 16, or neighbouring texels would mix.
        destination.pixels[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? indices.pixels[i] : indices.pixels[i] << 4);
    }
    return 0;
}

int32_t ReadTim2Clut8(const PaletteBuffer& clut, uint32_t clutEntrySize, PaletteBuffer& colours,
                      const std::array<uint8_t, 32>& order) {
    return ReadTim2ClutEntries(clut, clutEntrySize, colours, order, 256);
}

int32_t ReadTim2Clut4(const PaletteBuffer& clut, uint32_t clutEntrySize, PaletteBuffer& colours,
                      const std::array<uint8_t, 32>& order) {
    // The rearranged order takes colours 8 to 15 from stored entries 16 to 23, so 32 entries must
    // be present although a 4-bit index reaches only 16.
    return ReadTim2ClutEntries(clut, clutEntrySize, colours, order, order == CsmIndexTables[0] ? 32 : 16);
}

int32_t WriteTim2Clut8(const PaletteBuffer& colours, uint32_t clutEntrySize, PaletteBuffer& clut,
                       const std::array<uint8_t, 32>& order) {
    return WriteTim2ClutEntries(colours, clutEntrySize, clut, order, 256);
}

int32_t WriteTim2Clut4(const PaletteBuffer& colours, uint32_t clutEntrySize, PaletteBuffer& clut,
                       const std::array<uint8_t, 32>& order) {
    // Sixteen entries cover colours 0 to 15 only in plain order, which EncodeTim2Index4 passes;
    // table 0 would put colours 16 to 23 in the upper half.
    return WriteTim2ClutEntries(colours, clutEntrySize, clut, order, 16);
}
