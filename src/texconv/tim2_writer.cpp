/*
 * Builds a complete TIM2 file in memory from a span of images. The entry points pick an image type
 * and an encoder, fill a Tim2Writer and take one of two routes by the first image's mipmapped
 * field: a chain becomes one picture whose headers SetTim2MipChainHeader has to work out first, a
 * list gets one picture per image with a header from Tim2ListPicture. The file is allocated once
 * at its final size and filled front to back with a running position, so the size sums and the
 * write steps must agree. A failure after the allocation releases the file and returns -1.
 */
#include "texconv/tim2_writer.h"

#include "texconv/texel_codec.h"
#include "texconv/tim2_texels.h"

#include <cstring>

namespace {

using texconv::StoreLe16;
using texconv::StoreLe32;

// 256 entries of 4 bytes.
constexpr uint32_t kTim2ClutBytes = 1024;
// Low nibble 3 stands for 32-bit entries; bit 7 is clear, so the CLUT has to be written in CSM1
// order, with CsmIndexTables[0].
constexpr uint8_t kTim2Csm1Clut32 = 3;

// Smallest t with 2^t at least v (0 for 0 and 1), kept to 4 bits.
uint64_t Tim2SizeExponent(uint32_t v) {
    // A width of 640 gives 10, because 2^9 = 512 is too small and 2^10 = 1024 is enough.
    uint32_t t = 0;
    while (t < 32 && (uint64_t{1} << t) < v) ++t;
    return t & 0xF;
}

// Size of one level with its padding: 10 x 10 texels of 3 bytes are 300 bytes, rounded up to 304.
// Both the headers and the write position use this padded size.
uint64_t Tim2LevelSize(const ImageBuffer& image, uint32_t bytesPerTexel) {
    return texconv::RoundUp(texconv::Area(image.width, image.height) * bytesPerTexel, kTim2Alignment);
}

// Writes bytes 0 to 7 only; the rest of the 16-byte header keeps what the allocation left there.
void StoreTim2FileHeader(ImageBuffer& file, uint16_t pictureCount) {
    std::memcpy(file.pixels, "TIM2", 4);
    file.pixels[4] = 4;
    file.pixels[5] = 0;
    StoreLe16(file.pixels + 6, pictureCount);
}

// Stores field by field at fixed offsets through the little-endian helpers, so the result does not
// depend on the byte order of the host.
void StoreTim2PictureHeader(uint8_t* out, const Tim2PictureHeader& h) {
    StoreLe32(out + 0, h.totalSize);
    StoreLe32(out + 4, h.clutSize);
    StoreLe32(out + 8, h.imageSize);
    StoreLe16(out + 12, h.headerSize);
    StoreLe16(out + 14, h.clutColours);
    out[16] = h.pictureFormat;
    out[17] = h.mipmapTextures;
    out[18] = h.clutType;
    out[19] = h.imageType;
    StoreLe16(out + 20, h.width);
    StoreLe16(out + 22, h.height);
    texconv::StoreLe64(out + 24, h.gsTex0);
    texconv::StoreLe64(out + 32, h.gsTex1);
    StoreLe32(out + 40, h.gsRegs);
    StoreLe32(out + 44, h.gsTexClut);
}

// The picture header and the mipmap header of a chain, at `out`; returns the bytes written.
uint32_t StoreTim2ChainHeaders(uint8_t* out, const Tim2Writer& writer) {
    StoreTim2PictureHeader(out, writer.picture);
    uint8_t* mip = out + kTim2PictureHeaderSize;  // GsMiptbp1 and GsMiptbp2 stay 0
    // A chain of one level has a mipmap header length of 0, so no level sizes are stored and the
    // image data follows the picture header directly. With 7 levels the sizes end at 16 + 4 * 7 =
    // 44, inside the 48 bytes reserved.
    if (writer.mipHeaderLength != 0) {
        for (size_t i = 0; i < writer.images.size(); ++i) StoreLe32(mip + 16 + 4 * i, writer.levelSizes[i]);
    }
    return kTim2PictureHeaderSize + writer.mipHeaderLength;
}

// A list picture's header for one image of the writer's type.
Tim2PictureHeader Tim2ListPicture(const Tim2Writer& writer, const ImageBuffer& image) {
    // Works on a copy, so the CLUT fields set for the whole file carry over and the shared record
    // stays unchanged for the next image.
    Tim2PictureHeader header = writer.picture;
    header.imageSize = static_cast<uint32_t>(Tim2LevelSize(image, writer.bytesPerTexel));
    header.headerSize = kTim2PictureHeaderSize;
    header.totalSize = header.clutSize + kTim2PictureHeaderSize + header.imageSize;
    header.mipmapTextures = 1;
    header.width = static_cast<uint16_t>(image.width);
    header.height = static_cast<uint16_t>(image.height);
    // Must come after width and height are set, since it reads them from the header.
    SetGsTex0Size(header);
    return header;
}

// Bytes of a file holding one list picture per image.
uint64_t Tim2ListFileSize(const Tim2Writer& writer) {
    uint64_t size = kTim2FileHeaderSize;
    for (const ImageBuffer& image : writer.images) {
        // Has to match what the list writers emit per image. For types 1 to 3 clutSize is 0; an
        // 8-bit 16 x 16 image takes 1024 + 48 + 256 = 1328 bytes.
        size += writer.picture.clutSize + kTim2PictureHeaderSize + Tim2LevelSize(image, writer.bytesPerTexel);
    }
    return size;
}

// Copies encoded texels into a slot of `slotBytes`; false when they do not fit.
bool CopyTim2Texels(ImageBuffer& file, uint64_t position, const ImageBuffer& texels, uint64_t slotBytes) {
    // Encoded texels may be shorter than the slot because the slot includes the padding; those
    // trailing bytes are not written here. Empty texels pass and copy nothing.
    if (texels.size > slotBytes || (texels.size != 0 && texels.pixels == nullptr)) return false;
    if (position + slotBytes > file.size) return false;
    if (texels.size != 0) std::memcpy(file.pixels + position, texels.pixels, texels.size);
    return true;
}

// Drops the partly written file, so the caller is not left with a truncated one.
int32_t FailTim2Write(ImageBuffer& file) {
    file.Release();
    return -1;
}

// Types 1 to 3: a chain or a list of directly encoded pictures.
int32_t WriteTim2Pictures(Tim2Writer& writer, ImageBuffer& file) {
    const bool chain = writer.images[0].mipmapped != 0;
    uint64_t fileSize = 0;
    if (chain) {
        // Must run before the allocation and before the headers are stored: it fills in totalSize
        // and the level sizes that both use.
        if (SetTim2MipChainHeader(writer) != 0) return -1;
        fileSize = uint64_t{kTim2FileHeaderSize} + writer.picture.totalSize;
    } else {
        fileSize = Tim2ListFileSize(writer);
    }
    if (file.Allocate(fileSize) != 0) return -1;
    writer.pictureCount = chain ? 1 : static_cast<uint16_t>(writer.images.size());
    StoreTim2FileHeader(file, writer.pictureCount);

    uint64_t position = kTim2FileHeaderSize;
    // The encoders share one signature with a palette argument, which direct colour types have no
    // use for.
    PaletteBuffer unused;
    if (chain) position += StoreTim2ChainHeaders(file.pixels + position, writer);
    for (size_t i = 0; i < writer.images.size(); ++i) {
        ImageBuffer encoded;
        if (writer.encode(writer.images[i], unused, encoded) != 0) return FailTim2Write(file);
        // In a list each picture's header stands right before its data; a chain had its headers
        // stored once before the loop.
        if (!chain) {
            const Tim2PictureHeader header = Tim2ListPicture(writer, writer.images[i]);
            StoreTim2PictureHeader(file.pixels + position, header);
            position += kTim2PictureHeaderSize;
        }
        const uint64_t slot = chain ? writer.levelSizes[i] : Tim2LevelSize(writer.images[i], writer.bytesPerTexel);
        if (!CopyTim2Texels(file, position, encoded, slot)) return FailTim2Write(file);
        position += slot;
    }
    return 0;
}

// One picture whose levels share one CLUT, built from the colours of all levels.
int32_t WriteTim2Index8MipChain(Tim2Writer& writer, ImageBuffer& file) {
    PaletteBuffer colours;
    // The level sizes and the total are needed for the allocation, so the chain header is worked
    // out before anything is written.
    if (colours.Allocate(4, 256) != 0 || SetTim2MipChainHeader(writer) != 0) return -1;
    if (file.Allocate(uint64_t{kTim2FileHeaderSize} + writer.picture.totalSize) != 0) return -1;
    StoreTim2FileHeader(file, 1);
    uint64_t position = kTim2FileHeaderSize + StoreTim2ChainHeaders(file.pixels + kTim2FileHeaderSize, writer);
    for (size_t i = 0; i < writer.images.size(); ++i) {
        ImageBuffer indices;
        // Each level is indexed against the same colour table, so the CLUT can be written only
        // after the last level has been through here.
        if (colours.IndexImage(writer.images[i], indices) != 0) return FailTim2Write(file);
        if (!CopyTim2Texels(file, position, indices, writer.levelSizes[i])) return FailTim2Write(file);
        position += writer.levelSizes[i];
    }
    PaletteBuffer clut;
    // The picture header already announces 32-bit CSM1 entries, so the CLUT type and the byte
    // count are checked against that before the copy. At this point position + 1024 is exactly the
    // end of the file, as totalSize counts the CLUT.
    if (writer.images[0].attributeA != kTim2Csm1Clut32 ||
        WriteTim2Clut8(colours, 4, clut, CsmIndexTables[0]) != 0 || clut.byteSize != kTim2ClutBytes ||
        position + kTim2ClutBytes > file.size) {
        return FailTim2Write(file);
    }
    std::memcpy(file.pixels + position, clut.entries, kTim2ClutBytes);
    return 0;
}

// One picture per image, each with its own CLUT after its data.
int32_t WriteTim2Index8List(Tim2Writer& writer, ImageBuffer& file) {
    if (file.Allocate(Tim2ListFileSize(writer)) != 0) return -1;
    StoreTim2FileHeader(file, static_cast<uint16_t>(writer.images.size()));
    uint64_t position = kTim2FileHeaderSize;
    for (ImageBuffer& image : writer.images) {
        PaletteBuffer clut;
        ImageBuffer indices;
        // The encoder takes the CLUT entry size from attribute word A, which WriteTim2Index8 set
        // to 3; another size would not fit the 1024 bytes announced in the header.
        if (EncodeTim2Index8(image, clut, indices) != 0 || clut.byteSize != kTim2ClutBytes) {
            return FailTim2Write(file);
        }
        const Tim2PictureHeader header = Tim2ListPicture(writer, image);
        StoreTim2PictureHeader(file.pixels + position, header);
        position += kTim2PictureHeaderSize;
        if (!CopyTim2Texels(file, position, indices, header.imageSize)) return FailTim2Write(file);
        position += header.imageSize;
        // This copy has no bounds check of its own: it relies on Tim2ListFileSize having counted
        // clutSize for every image.
        std::memcpy(file.pixels + position, clut.entries, kTim2ClutBytes);
        position += kTim2ClutBytes;
    }
    return 0;
}

// Holds a view of the caller's images, not copies, so changes made through the writer reach the
// caller. Level sizes and the mipmap header length stay 0 until SetTim2MipChainHeader runs.
Tim2Writer MakeTim2Writer(std::span<ImageBuffer> images, uint8_t imageType, uint32_t bytesPerTexel,
                          ConvertOp encode) {
    Tim2Writer writer;
    writer.images = images;
    writer.picture.imageType = imageType;
    writer.bytesPerTexel = bytesPerTexel;
    writer.encode = encode;
    return writer;
}

int32_t WriteTim2Direct(std::span<ImageBuffer> images, ImageBuffer& file, uint8_t imageType,
                        uint32_t bytesPerTexel, ConvertOp encode) {
    // WriteTim2Pictures reads images[0] without a check, so an empty span has to be turned away
    // here.
    if (images.empty() || images.size() > 0xFFFF) return -1;
    Tim2Writer writer = MakeTim2Writer(images, imageType, bytesPerTexel, encode);
    return WriteTim2Pictures(writer, file);
}

}  // namespace

int32_t WriteTim2Rgba16(std::span<ImageBuffer> images, ImageBuffer& file) {
    return WriteTim2Direct(images, file, 1, 2, EncodeTim2Rgba16);
}
int32_t WriteTim2Rgb24(std::span<ImageBuffer> images, ImageBuffer& file) {
    return WriteTim2Direct(images, file, 2, 3, EncodeTim2Rgb24);
}
int32_t WriteTim2Rgba32(std::span<ImageBuffer> images, ImageBuffer& file) {
    return WriteTim2Direct(images, file, 3, 4, EncodeTim2Rgba32);
}

int32_t WriteTim2Index8(std::span<ImageBuffer> images, ImageBuffer& file) {
    if (images.empty() || images.size() > 0xFFFF) return -1;  // the picture count is 16 bits
    Tim2Writer writer = MakeTim2Writer(images, 5, 1, EncodeTim2Index8);
    writer.picture.clutType = kTim2Csm1Clut32;
    writer.picture.clutSize = kTim2ClutBytes;
    writer.picture.clutColours = 256;
    // Set before either route starts, because the list encoder reads it and the chain route tests
    // it.
    for (ImageBuffer& image : images) image.attributeA = kTim2Csm1Clut32;
    // The first image alone decides the layout; the field is not looked at in the others.
    if (images[0].mipmapped != 0) return WriteTim2Index8MipChain(writer, file);
    return WriteTim2Index8List(writer, file);
}

// Works out all sizes in 64 bits and narrows them only after the range checks. For 32-bit levels
// of 64 x 64 and 32 x 32 the image size is 16384 + 4096 = 20480, the header 48 + 32 = 80 and the
// total 20560. Also refreshes texelCount in the caller's images.
int32_t SetTim2MipChainHeader(Tim2Writer& writer) {
    const size_t levels = writer.images.size();
    if (levels == 0 || levels > kTim2MaxMipLevels) return -1;
    Tim2PictureHeader& header = writer.picture;
    writer.pictureCount = 1;
    writer.mipHeaderLength = Tim2MipHeaderSizes[levels];
    header.headerSize = static_cast<uint16_t>(kTim2PictureHeaderSize + writer.mipHeaderLength);
    header.mipmapTextures = static_cast<uint8_t>(levels);
    header.width = static_cast<uint16_t>(writer.images[0].width);
    header.height = static_cast<uint16_t>(writer.images[0].height);
    SetGsTex0Size(header);
    header.gsTex1 = (header.gsTex1 & ~uint64_t{0x1C}) | uint64_t{levels % 8} << 2;
    uint64_t imageSize = 0;
    for (size_t i = 0; i < levels; ++i) {
        ImageBuffer& level = writer.images[i];
        level.texelCount = static_cast<uint32_t>(texconv::Area(level.width, level.height));
        const uint64_t size = Tim2LevelSize(level, writer.bytesPerTexel);
        if (size > 0xFFFFFFFFu) return -1;
        writer.levelSizes[i] = static_cast<uint32_t>(size);
        imageSize += size;
    }
    const uint64_t total = uint64_t{header.clutSize} + imageSize + header.headerSize;
    // Leaves room for the file header, so the whole file size also fits 32 bits.
    if (total > 0xFFFFFFFFu - kTim2FileHeaderSize) return -1;
    header.imageSize = static_cast<uint32_t>(imageSize);
    header.totalSize = static_cast<uint32_t>(total);
    return 0;
}

// Clears both 4-bit fields first, so it can be called again on a header that already holds a size.
// 256 x 128 stores 8 and 7.
void SetGsTex0Size(Tim2PictureHeader& header) {
    header.gsTex0 &= ~(uint64_t{0xFF} << 26);
    header.gsTex0 |= Tim2SizeExponent(header.width) << 26 | Tim2SizeExponent(header.height) << 30;
}
