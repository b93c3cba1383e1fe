/*
 * Builds a texture file in memory by running the caller's encode over every image twice. The first
 * pass only adds up sizes, so that the file can be allocated once and its header filled in; the
 * second encodes again and copies each result into place beside its record. Holding one encoded
 * image at a time keeps memory low, but the encode has to give the same sizes both times, and the
 * second pass checks its bounds in case it does not.
 */
#include "texconv/gxt_writer.h"

#include "texconv/gxm_formats.h"
#include "texconv/texel_codec.h"

#include <cstring>

namespace {

using texconv::StoreLe16;
using texconv::StoreLe32;

constexpr uint32_t kGxtHeaderSize = 32;
constexpr uint32_t kGxtRecordSize = 32;
constexpr uint32_t kGxtNoPalette = 0xFFFFFFFFu;
constexpr uint32_t kGxtLinearType = 0x60000000u;

void StoreGxtHeader(uint8_t* out, uint32_t textureCount, uint32_t dataOffset, uint32_t dataSize, uint32_t p8Count) {
    // Four bytes take in the string's terminating zero, which completes the first 32-bit field.
    std::memcpy(out, "GXT", 4);
    StoreLe32(out + 4, kGxtVersion);
    StoreLe32(out + 8, textureCount);
    StoreLe32(out + 12, dataOffset);
    StoreLe32(out + 16, dataSize);
    StoreLe32(out + 20, 0);
    StoreLe32(out + 24, p8Count);
    StoreLe32(out + 28, 0);
}

struct GxtRecord {
    uint32_t dataOffset;
    uint32_t dataSize;
    uint32_t paletteIndex;
    // A reference, so the encoded image must outlive the call that stores the record; both callers
    // pass a local that does.
    const ImageBuffer& texture;  // encoded: its swizzled flag gives the type, and its size
    uint32_t formatWord;
    uint32_t levelCount;
};

void StoreGxtRecord(uint8_t* out, const GxtRecord& record) {
    StoreLe32(out + 0, record.dataOffset);
    StoreLe32(out + 4, record.dataSize);
    StoreLe32(out + 8, record.paletteIndex);
    StoreLe32(out + 12, 0);
    StoreLe32(out + 16, record.texture.swizzled != 0 ? 0 : kGxtLinearType);
    StoreLe32(out + 20, record.formatWord);
    StoreLe16(out + 24, record.texture.width);
    StoreLe16(out + 26, record.texture.height);
    // Only the low byte is set; the three bytes after it stay zero from the file's zero-filled
    // allocation.
    out[28] = static_cast<uint8_t>(record.levelCount);
}

// An encoded texture with the palette its encode filled; both released when it goes.
struct GxtEncoded {
    ImageBuffer texels;
    PaletteBuffer palette;
};

bool EncodeForGxt(ImageBuffer& image, ConvertOp encode, GxtEncoded& out) {
    // An encode that succeeds with size 0 is accepted, which is why the copies below test the size
    // before touching the pixels.
    return encode(image, out.palette, out.texels) == 0 && (out.texels.size == 0 || out.texels.pixels != nullptr);
}

// Compares function addresses, so a new P8 encode, or a wrapper around one of these, is treated as
// palette-free until it is added here.
bool IsGxmP8Encode(ConvertOp encode) { return encode == EncodeGxmP8Argb || encode == EncodeGxmP8Rgba; }

}  // namespace

int32_t WriteGxt(std::span<ImageBuffer> images, ImageBuffer& file, ConvertOp encode) {
    if (images.empty()) return -1;
    if (texconv::IsMipChain(images)) return WriteGxtMipChain(images, file, encode);
    return WriteGxtTextureList(images, file, encode);
}

int32_t WriteGxtMipChain(std::span<ImageBuffer> levels, ImageBuffer& file, ConvertOp encode) {
    if (levels.empty() || levels.size() > kGxtMaxMipLevels) return -1;
    // Each level's P8 encode builds a palette of its own, and a chain's record has room for none: the levels'
    // indices would have no colours.
    if (IsGxmP8Encode(encode)) return -1;
    uint64_t dataSize = 0;
    // Sizing pass: each encoded level is released at the end of its turn and only its size is
    // kept.
    for (ImageBuffer& level : levels) {
        GxtEncoded encoded;
        if (!EncodeForGxt(level, encode, encoded)) return -1;
        dataSize += encoded.texels.size;
    }
    constexpr uint32_t kDataOffset = kGxtHeaderSize + kGxtRecordSize;
    // Allocation refuses totals beyond 32 bits, so the narrowing casts of the data size after it
    // lose nothing.
    if (file.Allocate(kDataOffset + dataSize) != 0) return -1;
    StoreGxtHeader(file.pixels, 1, kDataOffset, static_cast<uint32_t>(dataSize), 0);

    uint64_t position = kDataOffset;
    for (size_t i = 0; i < levels.size(); ++i) {
        GxtEncoded encoded;
        if (!EncodeForGxt(levels[i], encode, encoded) || position + encoded.texels.size > file.size) return -1;
        // The one record describes the whole chain: width, height and layout come from the encoded
        // first level, while the data size covers all levels.
        if (i == 0) {
            StoreGxtRecord(file.pixels + kGxtHeaderSize,
                           {kDataOffset, static_cast<uint32_t>(dataSize), kGxtNoPalette, encoded.texels,
                            levels[0].formatCode, static_cast<uint32_t>(levels.size())});
        }
        if (encoded.texels.size != 0) std::memcpy(file.pixels + position, encoded.texels.pixels, encoded.texels.size);
        position += encoded.texels.size;
    }
    return 0;
}

int32_t WriteGxtTextureList(std::span<ImageBuffer> images, ImageBuffer& file, ConvertOp encode) {
    if (images.empty()) return -1;
    // The header is as long as a record, hence the extra one: three textures give 4 x 32 = 128
    // bytes before the data.
    const uint64_t headerSize = (uint64_t{images.size()} + 1) * kGxtRecordSize;
    const bool p8 = IsGxmP8Encode(encode);
    uint64_t dataSize = 0;
    uint32_t p8Count = 0;
    for (ImageBuffer& image : images) {
        GxtEncoded encoded;
        if (!EncodeForGxt(image, encode, encoded)) return -1;
        if (p8) {
            if (encoded.palette.byteSize == 0) return -1;
            // A P8 texture of 104 bytes reserves 128 for its texels and 1024 for its palette, 1152
            // in all.
            dataSize += texconv::RoundUp(encoded.texels.size, 64) + kGxtPaletteBytes;
            ++p8Count;
        } else {
            dataSize += encoded.texels.size;
        }
    }
    if (headerSize + dataSize > 0xFFFFFFFFu) return -1;
    if (file.Allocate(headerSize + dataSize) != 0) return -1;
    StoreGxtHeader(file.pixels, static_cast<uint32_t>(images.size()), static_cast<uint32_t>(headerSize),
                   static_cast<uint32_t>(dataSize), p8Count);

    uint64_t dataCursor = headerSize;
    // Palettes are placed by counting back from the end of the file. Two P8 textures of 104 bytes
    // give a header size of 96 and a data size of 2304, so palettes start at 352. The texels are
    // packed without rounding, at 96 and 200, and the 48 bytes from 304 to 352 stay zero.
    uint64_t paletteCursor = headerSize + dataSize - uint64_t{kGxtPaletteBytes} * p8Count;
    for (size_t i = 0; i < images.size(); ++i) {
        GxtEncoded encoded;
        if (!EncodeForGxt(images[i], encode, encoded)) return -1;
        const uint32_t size = encoded.texels.size;
        // The data must stay in front of the palettes even if a second encode came out longer.
        if (dataCursor + size > (p8 ? headerSize + dataSize - uint64_t{kGxtPaletteBytes} * p8Count : file.size)) {
            return -1;
        }
        if (size != 0) std::memcpy(file.pixels + dataCursor, encoded.texels.pixels, size);
        uint32_t paletteIndex = kGxtNoPalette;
        if (p8) {
            // A shorter palette leaves the rest of its 1024-byte slot zero, and a longer one is
            // cut to the slot.
            const uint32_t paletteBytes = encoded.palette.byteSize < kGxtPaletteBytes ? encoded.palette.byteSize
                                                                                      : kGxtPaletteBytes;
            if (paletteBytes != 0 && encoded.palette.entries != nullptr) {
                std::memcpy(file.pixels + paletteCursor, encoded.palette.entries, paletteBytes);
            }
            paletteCursor += kGxtPaletteBytes;
            // One encode serves the whole list, so either every texture has a palette or none has,
            // and the list index is also the palette index.
            paletteIndex = static_cast<uint32_t>(i);
        }
        StoreGxtRecord(file.pixels + kGxtHeaderSize + kGxtRecordSize * i,
                       {static_cast<uint32_t>(dataCursor), size, paletteIndex, encoded.texels, images[i].formatCode,
                        1});
        dataCursor += size;
    }
    return 0;
}
