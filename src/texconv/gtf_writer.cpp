/*
 * Builds GTF files in memory by running a given encoder on each image and copying its output
 * behind a header and attribute records. WriteGtf marks the first image and picks the chain or the
 * list path. Both paths work out sizes first, refuse files beyond 32 bits, allocate, and only then
 * encode, so an encoder that fails returns -1 with the file already allocated. Records are built
 * in host byte order and swapped as they are stored.
 */
#include "texconv/gtf_writer.h"

#include "texconv/gcm_formats.h"
#include "texconv/texel_codec.h"

#include <bit>
#include <cstring>

namespace {

// The test is made at compile time; on a big-endian host the value passes through unchanged.
// Swapping twice gives the value back, so the Swap functions below also turn a stored record into
// host order.
uint32_t ToBigEndian32(uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(v);
    return v;
}
uint16_t ToBigEndian16(uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap16(v);
    return v;
}

// Stores a record made big-endian at its place in the file.
void StoreGtfAttribute(ImageBuffer& file, uint64_t offset, GtfTextureAttribute record) {
    // The record came by value, so the swap leaves the caller's copy in host order.
    SwapGtfAttribute(record);
    std::memcpy(file.pixels + offset, &record, sizeof record);
}

void StoreGtfHeader(ImageBuffer& file, uint32_t dataSize, uint32_t textureCount) {
    GtfHeader header{kGtfVersion, dataSize, textureCount};
    SwapGtfHeader(header);
    std::memcpy(file.pixels, &header, sizeof header);
}

// True when level i is (base width >> i) x (base height >> i) for every level.
bool HalvesFromTheBase(std::span<const ImageBuffer> levels) {
    for (size_t i = 0; i < levels.size(); ++i) {
        // There is no floor of 1 here: under a base of 8 x 2 the third level would have to be 2 x
        // 0, so a chain with a 2 x 1 level breaks the rule. The shift needs i below 32, which the
        // limit of 12 levels ensures.
        if (levels[i].width != levels[0].width >> i || levels[i].height != levels[0].height >> i) return false;
    }
    return true;
}

// Bytes of texture data a chain records.
uint64_t GtfChainDataSize(std::span<const ImageBuffer> levels, uint32_t bytesPerTexel) {
    if (levels.empty()) return 0;
    const uint64_t pitch = uint64_t{levels[0].width} * bytesPerTexel;
    uint64_t dataSize = 0;
    if (HalvesFromTheBase(levels)) {
        // The base level's bytes, halved once per level: each level's rows fit in its share.
        const uint64_t baseBytes = texconv::Area(levels[0].width, levels[0].height) * bytesPerTexel;
        // A 4 x 4 base of 4-byte texels with three levels gives 64 + 32 + 16 = 112 bytes, the same
        // as its 4 + 2 + 1 rows at the base pitch of 16.
        for (size_t i = 0; i < levels.size(); ++i) dataSize += baseBytes >> i;
    } else {
        // A chain that breaks the rule is sized from the rows its levels really have.
        for (const ImageBuffer& level : levels) dataSize += level.height * pitch;
    }
    return dataSize;
}

}  // namespace

int32_t FillGcmTexture(const ImageBuffer& image, GtfTextureAttribute& record) {
    const uint32_t base = image.formatCode & kGcmBaseCodeMask;
    const GcmDescriptorRow* row = nullptr;
    for (const GcmDescriptorRow& candidate : GcmDescriptorTable) {
        if (candidate.code == base) {
            row = &candidate;
            break;
        }
    }
    // This is checked before the first write, which is what leaves the record untouched on
    // failure.
    if (row == nullptr || row->remap == 0) return -1;
    record.width = static_cast<uint16_t>(image.width);
    record.height = static_cast<uint16_t>(image.height);
    record.format = static_cast<uint8_t>(image.formatCode);
    // WriteGtfMipChain replaces this with its level count after the call.
    record.mipmapCount = 1;
    record.dimension = static_cast<uint8_t>(image.attributeA);
    record.cubemap = static_cast<uint8_t>(image.attributeB);
    record.pitch = (record.format & 0x60) != 0 ? row->bytesPerTexel * image.width : 0;
    // With dimension 3 the depth stays as the caller set it.
    if (record.dimension != 3) record.depth = 1;
    record.remap = row->remap;
    return 0;
}

void SwapGtfHeader(GtfHeader& header) {
    header.version = ToBigEndian32(header.version);
    header.size = ToBigEndian32(header.size);
    header.textureCount = ToBigEndian32(header.textureCount);
}

// The one-byte fields have no byte order and are left out. A wider field added to the record must
// be added here as well.
void SwapGtfAttribute(GtfTextureAttribute& record) {
    record.id = ToBigEndian32(record.id);
    record.offsetToTexture = ToBigEndian32(record.offsetToTexture);
    record.textureSize = ToBigEndian32(record.textureSize);
    record.remap = ToBigEndian32(record.remap);
    record.width = ToBigEndian16(record.width);
    record.height = ToBigEndian16(record.height);
    record.depth = ToBigEndian16(record.depth);
    record.pitch = ToBigEndian32(record.pitch);
    record.offset = ToBigEndian32(record.offset);
}

int32_t WriteGtf(std::span<ImageBuffer> images, ImageBuffer& file, uint8_t formatByte, uint32_t bytesPerTexel,
                 ConvertOp encode) {
    if (images.empty()) return -1;
    // Only the first image is marked. A chain describes its base level alone, and the list path
    // copies these two values to every encoded texture.
    images[0].formatCode = formatByte;
    images[0].attributeA = 2;
    if (texconv::IsMipChain(images)) return WriteGtfMipChain(images, file, bytesPerTexel, encode);
    return WriteGtfTextureList(images, file, bytesPerTexel, encode);
}

int32_t WriteGtfMipChain(std::span<ImageBuffer> levels, ImageBuffer& file, uint32_t bytesPerTexel, ConvertOp encode) {
    if (levels.empty() || levels.size() > kGtfMaxMipLevels) return -1;
    ImageBuffer& base = levels[0];
    base.texelCount = static_cast<uint32_t>(texconv::Area(base.width, base.height));
    // Every row of every level takes the base level's pitch.
    const uint64_t pitch = uint64_t{base.width} * bytesPerTexel;
    for (const ImageBuffer& level : levels) {
        // Rows are written one base pitch apart, so a wider level would run into the next row and,
        // at the end, past the space counted for it.
        if (uint64_t{level.width} * bytesPerTexel > pitch) return -1;
    }
    const uint64_t dataSize = GtfChainDataSize(levels, bytesPerTexel);
    const uint64_t roundedSize = texconv::RoundUp(dataSize, kGtfAlignment);
    // Header and record take 12 + 36 = 48 bytes, so they fit before the data at offset 128. With
    // 112 bytes of data the header records 128, the texture record 112, and the file is 256 bytes
    // long.
    if (kGtfAlignment + roundedSize > 0xFFFFFFFFu) return -1;

    GtfTextureAttribute record{};
    FillGcmTexture(base, record);
    record.id = 0;
    record.offsetToTexture = kGtfAlignment;
    record.textureSize = static_cast<uint32_t>(dataSize);
    record.mipmapCount = static_cast<uint8_t>(levels.size());
    if (file.Allocate(kGtfAlignment + roundedSize) != 0) return -1;
    StoreGtfHeader(file, static_cast<uint32_t>(roundedSize), 1);
    StoreGtfAttribute(file, sizeof(GtfHeader), record);

    uint64_t position = kGtfAlignment;
    PaletteBuffer unused;
    for (ImageBuffer& level : levels) {
        ImageBuffer encoded;
        if (encode(level, unused, encoded) != 0) return -1;
        const uint64_t rowBytes = uint64_t{level.width} * bytesPerTexel;
        // The copy below expects tightly packed rows of the level's own width, so an encoder that
        // pads or resizes its output is refused.
        if (encoded.width != level.width || encoded.height != level.height ||
            !texconv::Holds(encoded, rowBytes * level.height)) {
            return -1;
        }
        for (uint32_t y = 0; y < level.height; ++y, position += pitch) {
            std::memcpy(file.pixels + position, encoded.pixels + y * rowBytes, rowBytes);
        }
    }
    return 0;
}

int32_t WriteGtfTextureList(std::span<ImageBuffer> images, ImageBuffer& file, uint32_t bytesPerTexel,
                            ConvertOp encode) {
    if (images.empty()) return -1;
    // Three textures need 12 + 3 x 36 = 120 bytes and fit in 128; a fourth makes 156 and moves the
    // data to 256.
    const uint64_t headerArea = texconv::RoundUp(sizeof(GtfHeader) + sizeof(GtfTextureAttribute) * images.size(),
                                                 kGtfAlignment);
    uint64_t fileSize = headerArea;
    for (ImageBuffer& image : images) {
        const uint64_t texels = texconv::Area(image.width, image.height);
        image.texelCount = static_cast<uint32_t>(texels);
        // The slot computed in the encoding loop must use this same formula, or the copies would
        // no longer match the allocated size.
        fileSize += texconv::RoundUp(texels * bytesPerTexel, kGtfAlignment);
    }
    if (fileSize > 0xFFFFFFFFu || images.size() > 0xFFFFFFFFu) return -1;
    if (file.Allocate(fileSize) != 0) return -1;

    const ImageBuffer& first = images[0];
    uint64_t position = headerArea;
    uint64_t encodedTotal = 0;
    PaletteBuffer unused;
    for (size_t i = 0; i < images.size(); ++i) {
        ImageBuffer encoded;
        if (encode(images[i], unused, encoded) != 0) return -1;
        const uint64_t slot = texconv::RoundUp(texconv::Area(images[i].width, images[i].height) * bytesPerTexel,
                                               kGtfAlignment);
        // An encoding larger than its slot would overwrite the next texture or run past the file.
        if (encoded.size > slot || (encoded.size != 0 && encoded.pixels == nullptr)) return -1;
        encoded.formatCode = first.formatCode;
        encoded.attributeA = first.attributeA;
        GtfTextureAttribute record{};
        FillGcmTexture(encoded, record);
        record.id = static_cast<uint32_t>(i);
        record.offsetToTexture = static_cast<uint32_t>(position);
        record.textureSize = encoded.size;
        StoreGtfAttribute(file, sizeof(GtfHeader) + sizeof(GtfTextureAttribute) * i, record);
        if (encoded.size != 0) std::memcpy(file.pixels + position, encoded.pixels, encoded.size);
        position += slot;
        encodedTotal += encoded.size;
    }
    // Stored last because the size is the sum of the encoded sizes, known only after the loop,
    // rounded up once.
    StoreGtfHeader(file, static_cast<uint32_t>(texconv::RoundUp(encodedTotal, kGtfAlignment)),
                   static_cast<uint32_t>(images.size()));
    return 0;
}
