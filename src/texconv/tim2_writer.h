// TIM2 image files in memory: a 16-byte file header, then per picture a 48-byte picture header, a mipmap header
// (chains only), the image data (each level padded to 16 bytes) and, for 8-bit pictures, a 1024-byte CLUT of
// 32-bit entries in CSM1 order; all fields little-endian. A list writes one picture per image; a chain (first
// image mipmapped) writes one picture whose levels are the images, at most 7.
#pragma once
#include "texconv/image_buffer.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr uint32_t kTim2FileHeaderSize = 16;
inline constexpr uint32_t kTim2PictureHeaderSize = 48;
inline constexpr uint32_t kTim2MaxMipLevels = 7;
inline constexpr uint32_t kTim2Alignment = 16;

// Mipmap header length by number of levels (1 to 7).
inline constexpr std::array<uint32_t, kTim2MaxMipLevels + 1> Tim2MipHeaderSizes = {0, 0, 32, 32, 32, 48, 48, 48};

struct Tim2PictureHeader {
    uint32_t totalSize = 0;  // CLUT + image + header
    uint32_t clutSize = 0;
    uint32_t imageSize = 0;
    uint16_t headerSize = kTim2PictureHeaderSize;
    uint16_t clutColours = 0;
    uint8_t pictureFormat = 0;
    uint8_t mipmapTextures = 1;
    uint8_t clutType = 0;
    uint8_t imageType = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint64_t gsTex0 = 0;
    uint64_t gsTex1 = 0x260;
    uint32_t gsRegs = 0;
    uint32_t gsTexClut = 0;
};

// The writer's working record.
struct Tim2Writer {
    std::span<ImageBuffer> images;
    uint16_t pictureCount = 0;
    Tim2PictureHeader picture;
    uint32_t mipHeaderLength = 0;
    std::array<uint32_t, kTim2MaxMipLevels> levelSizes{};
    uint32_t bytesPerTexel = 0;
    uint32_t alignment = kTim2Alignment;
    ConvertOp encode = nullptr;
};

int32_t WriteTim2Rgba16(std::span<ImageBuffer> images, ImageBuffer& file);
int32_t WriteTim2Rgb24(std::span<ImageBuffer> images, ImageBuffer& file);
int32_t WriteTim2Rgba32(std::span<ImageBuffer> images, ImageBuffer& file);
// Sets attribute word A (the CLUT type) of every image to 3. A chain shares one CLUT among its levels.
int32_t WriteTim2Index8(std::span<ImageBuffer> images, ImageBuffer& file);

// Fills the picture and mipmap headers for a chain of the writer's images; -1 beyond 7 levels.
int32_t SetTim2MipChainHeader(Tim2Writer& writer);
// TW and TH (bits 26-29 and 30-33 of GsTex0) from the header's width and height.
void SetGsTex0Size(Tim2PictureHeader& header);
