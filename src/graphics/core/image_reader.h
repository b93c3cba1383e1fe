// Decoders of BMP, TGA and DDS images held in memory.
//
// Images decode to 8-bit RGBA (BMP, TGA and most DDS images), or to one 8-bit channel (DDS luminance and alpha
// images). Rows are written top row first, `rowPitch` bytes apart (0: width x 4). DDS pixels are copied as stored:
// no conversion and no decompression (a block-compressed DDS is refused with -7 when its pixels are read, since it
// has no per-pixel size). Every header is checked against the data's size before pixels are read,
// so short data is refused with -6 before anything is decoded.
#pragma once
#include "graphics/core/image_stream.h"

#include <cstdint>

namespace sce::SampleUtil::Graphics {

// What an image decodes to: 0 RGBA8, 1 R8, 2 A8.
enum TextureFormatKind : int32_t { kTextureFormatRgba8 = 0, kTextureFormatR8 = 1, kTextureFormatA8 = 2 };

class BmpReader {
public:
    // 0, -6 for data too short for the header or the pixels it announces, -7 for a BMP of another kind.
    int32_t ReadHeader(const void* data, uint64_t size);
    int32_t ReadPixels(uint8_t* dest, uint32_t rowPitch);
    void Close() { m_stream.Close(); }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }

    struct Header {
        uint16_t bfType = 0;
        uint32_t bfSize = 0;
        uint16_t bfReserved1 = 0;
        uint16_t bfReserved2 = 0;
        uint32_t bfOffBits = 0;
        uint32_t biSize = 0;
        int32_t biWidth = 0;
        int32_t biHeight = 0;
        uint16_t biPlanes = 0;
        uint16_t biBitCount = 0;
        uint32_t biCompression = 0;
        uint32_t biSizeImage = 0;
        int32_t biXPelsPerMeter = 0;
        int32_t biYPelsPerMeter = 0;
        uint32_t biClrUsed = 0;
        uint32_t biClrImportant = 0;
    };
    const Header& GetHeader() const { return m_header; }

private:
    uint64_t RowBytes() const;
    uint64_t PixelOffset() const { return m_header.biBitCount == 8 ? 1078 : 54; }

    ImageStream m_stream;
    Header m_header;
    uint8_t m_palette[256][4] = {};
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    bool m_bottomUp = true;
};

class TgaReader {
public:
    // 0, -6 for data too short for the header or its pixels, -7 for a TGA of another kind (or other data).
    int32_t ReadHeader(const void* data, uint64_t size);
    int32_t ReadPixels(uint8_t* dest, uint32_t rowPitch);
    void Close();
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }

private:
    const uint8_t* m_data = nullptr;  // the caller's data, never freed here
    uint64_t m_size = 0;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint32_t m_sourceBytesPerPixel = 0;
    uint32_t m_pixelOffset = 18;
    uint32_t m_destBytesPerPixel = 4;
    uint64_t m_destSize = 0;
    bool m_topDown = false;
};

class DdsReader {
public:
    // 0, -11 without the "DDS " magic, -6 for data too short for the headers or the first mip level's pixels.
    int32_t ReadHeader(const void* data, uint64_t size);
    // Copies the first level's rows; -7 when the pixels have no per-pixel size (block-compressed), -6 past the end.
    int32_t ReadPixels(uint8_t* dest, uint32_t rowPitch);
    void Close() { m_stream.Close(); }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetMipCount() const { return m_mipCount; }
    int32_t GetFormatKind() const { return m_formatKind; }
    // Bytes per pixel as the copy counts them: bit count / 8 from 8 bits up, else the bit count (0 when compressed).
    uint32_t GetBytesPerPixel() const;
    // The first level's rows as stored (width x bytes per pixel apart, all there after ReadHeader); null when
    // block-compressed.
    const uint8_t* StoredRows() const { return GetBytesPerPixel() != 0 ? m_stream.Here() : nullptr; }

private:
    ImageStream m_stream;
    uint8_t m_header[124] = {};
    uint8_t m_extension[20] = {};
    bool m_hasExtension = false;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_mipCount = 0;
    uint32_t m_bitCount = 0;
    int32_t m_formatKind = kTextureFormatRgba8;
};

class ImageReader {
public:
    enum Kind : int32_t { kBmp = 0, kTga = 1, kDds = 6 };

    // The decoder for the data by its first bytes: "BM" BMP, "DDS" DDS, anything else TGA (which has no
    // signature of its own).
    static Kind KindOf(const void* data, uint64_t size);
    // Picks the decoder by KindOf and reads the header. A header the decoder refuses is told on standard error.
    int32_t Open(const void* data, uint64_t size);
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    uint32_t GetMipCount() const;  // DDS: the header's count; 0 for BMP and TGA
    int32_t GetFormatKind() const;
    int32_t ReadPixels(uint8_t* dest, uint32_t rowPitch);
    // A DDS's first-level rows in place and their pitch; null for the other kinds (their pixels are converted).
    const uint8_t* StoredRows(uint32_t& rowBytes) const;
    void Close();
    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind = kTga;
    BmpReader m_bmp;
    TgaReader m_tga;
    DdsReader m_dds;
};

}  // namespace sce::SampleUtil::Graphics
