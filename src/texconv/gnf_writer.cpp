/*
 * Builds a complete GNF file in memory: a header, 32-byte texture records, then the encoded
 * texels. WriteGnf picks one record for a whole mip chain or one record per image for a list. Both
 * paths encode all images first, because the file is allocated once at its final size, and then
 * fill in header, data and records.
 */
#include "texconv/gnf_writer.h"

#include "texconv/gnm_formats.h"
#include "texconv/texel_codec.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kGnfHeaderSize = 16;
constexpr uint32_t kGnfRecordSize = 32;

// The file must already be allocated, since its size is stored in the header. The second field
// counts the header area without its first 8 bytes, and the texture count has to fit in one byte.
void StoreGnfHeader(ImageBuffer& file, uint32_t headerArea, uint32_t textureCount) {
    uint8_t* out = file.pixels;
    std::memcpy(out, "GNF ", 4);
    texconv::StoreLe32(out + 4, headerArea - 8);
    out[8] = 2;
    out[9] = static_cast<uint8_t>(textureCount);
    out[10] = 8;
    out[11] = 0;
    texconv::StoreLe32(out + 12, file.size);
}

// Record 2 starts at 16 + 32 * 2 = 80. The index is not checked, so the caller must have reserved
// enough header area.
std::span<uint8_t, 32> GnfRecord(ImageBuffer& file, size_t index) {
    return std::span<uint8_t, 32>(file.pixels + kGnfHeaderSize + kGnfRecordSize * index, kGnfRecordSize);
}

// Encodes every image into its own buffer; false when one fails. The sum of their sizes goes to `total`.
bool EncodeAllForGnf(std::span<ImageBuffer> images, ConvertOp encode, std::vector<ImageBuffer>& encoded,
                     uint64_t& total) {
    encoded.clear();
    encoded.reserve(images.size());
    total = 0;
    PaletteBuffer unused;
    for (ImageBuffer& image : images) {
        encoded.emplace_back();
        ImageBuffer& out = encoded.back();
        // An encoder may produce an empty image, but a nonzero size without pixels counts as
        // failure.
        if (encode(image, unused, out) != 0 || (out.size != 0 && out.pixels == nullptr)) return false;
        total += out.size;
    }
    return true;
}

}  // namespace

int32_t WriteGnf(std::span<ImageBuffer> images, ImageBuffer& file, ConvertOp encode) {
    if (images.empty()) return -1;
    if (texconv::IsMipChain(images)) return WriteGnfMipChain(images, file, encode);
    return WriteGnfTextureList(images, file, encode);
}

int32_t WriteGnfMipChain(std::span<ImageBuffer> levels, ImageBuffer& file, ConvertOp encode) {
    if (levels.empty() || levels.size() > kGnfMaxMipLevels) return -1;
    // The file holds exactly the encoded levels, whatever padding each level took.
    std::vector<ImageBuffer> encoded;
    uint64_t dataSize = 0;
    if (!EncodeAllForGnf(levels, encode, encoded, dataSize)) {
        file.Release();
        return -1;
    }
    if (file.Allocate(kGnfHeaderBlock + dataSize) != 0) return -1;
    StoreGnfHeader(file, kGnfHeaderBlock, 1);
    uint64_t position = kGnfHeaderBlock;
    for (const ImageBuffer& level : encoded) {
        if (level.size != 0) std::memcpy(file.pixels + position, level.pixels, level.size);
        position += level.size;
    }

    ImageBuffer base;
    // Only the header of the first level is needed: the record describes the base size, with the
    // number of levels in the level field.
    base.CopyHeaderFrom(encoded[0]);
    base.mipmapped = 1;
    base.swizzled = 1;
    base.level = static_cast<uint32_t>(levels.size());
    std::span<uint8_t, 32> record = GnfRecord(file, 0);
    FillGnfDescriptor(record, base);
    // These two words are stored after FillGnfDescriptor so that they replace whatever it put
    // there: the data offset, 0 for the only texture, and the byte size of all levels together.
    texconv::StoreLe32(record.data(), 0);
    texconv::StoreLe32(record.data() + 28, static_cast<uint32_t>(dataSize));
    return 0;
}

int32_t WriteGnfTextureList(std::span<ImageBuffer> images, ImageBuffer& file, ConvertOp encode) {
    if (images.empty() || images.size() > kGnfMaxTextures) return -1;
    std::vector<ImageBuffer> encoded;
    uint64_t dataSize = 0;
    if (!EncodeAllForGnf(images, encode, encoded, dataSize)) {
        file.Release();
        return -1;
    }
    // The 16-byte header shares the area with the records, so the block count grows early: 7
    // images take one block, 8 take two.
    const uint32_t headerArea = static_cast<uint32_t>((images.size() / 8 + 1) * kGnfHeaderBlock);
    if (file.Allocate(headerArea + dataSize) != 0) return -1;
    StoreGnfHeader(file, headerArea, static_cast<uint32_t>(images.size()));
    uint64_t offset = 0;
    for (size_t i = 0; i < encoded.size(); ++i) {
        ImageBuffer& texture = encoded[i];
        if (texture.size != 0) std::memcpy(file.pixels + headerArea + offset, texture.pixels, texture.size);
        // Changes the encoded copy only; the caller's image keeps its flag.
        texture.mipmapped = 0;
        std::span<uint8_t, 32> record = GnfRecord(file, i);
        FillGnfDescriptor(record, texture);
        // Offsets count from the end of the header area, not from the file start: the first
        // texture has 0, the second the size of the first.
        texconv::StoreLe32(record.data(), static_cast<uint32_t>(offset));
        offset += texture.size;
    }
    return 0;
}
