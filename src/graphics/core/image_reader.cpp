/*
 * Decodes BMP, TGA and DDS images held in memory. ImageReader::Open picks the decoder from the
 * leading bytes and parses the header, and the chosen kind then directs the later calls to that
 * same decoder. ReadPixels needs a header that was read successfully, because that step sets the
 * dimensions and checks that the first level's rows are present. BMP and TGA pixels are converted
 * to four-byte RGBA, while DDS rows are copied as they are stored.
 */
#include "graphics/core/image_reader.h"

#include "base/byte_reader.h"
#include "graphics/core/graphics_loader.h"
#include "platform/os/log_sink.h"

#include <cstdio>
#include <cstring>

namespace sce::SampleUtil::Graphics {

namespace {

// True when `rows` rows of rowBytes bytes fit in `available` bytes (no product is formed, so nothing overflows).
bool ImageRowsFit(uint64_t rowBytes, uint64_t rows, uint64_t available) {
    // Rounding down in the division loses nothing: 10 rows of 12 bytes fit in 125 because 125 / 10
    // is 12, and rows of 13 do not. The zero test also guards the division.
    return rows == 0 || rowBytes <= available / rows;
}

constexpr uint32_t kDdsMagic = 0x44445320;  // "DDS " read with reversed byte order
constexpr uint32_t kDdsFourCcFlag = 0x4;
constexpr uint32_t kDdsLuminanceFlag = 0x20000;

}  // namespace

// ---- BMP --------------------------------------------------------------------------------------------------------

uint64_t BmpReader::RowBytes() const {
    // Widened to 64 bits so that the multiplications below cannot wrap for a very large width.
    const uint64_t width = m_width;
    switch (m_header.biBitCount) {
    case 8:
        return (width + 3) & ~uint64_t{3};
    case 24:
        // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) with
        // the low two bits cleared gives 16.
        return (3 * width + 3) & ~uint64_t{3};
    default:
        // Four-byte pixels are aligned already and need no padding. ReadHeader lets only 8, 24 and
        // 32 bits through, so this case is the 32-bit one.
        return 4 * width;
    }
}

int32_t BmpReader::ReadHeader(const void* data, uint64_t size) {
    m_stream.OpenMemory(data, size);
    m_stream.SetLittleEndian(1);
    Header& h = m_header;
    int32_t r = 0;
    // The fields are read one at a time in file order, 54 bytes in all, so struct padding does not
    // matter. The first failing read stops the chain and leaves its code in r.
    if ((r = m_stream.ReadU16(h.bfType)) != 0 || (r = m_stream.ReadU32(h.bfSize)) != 0 ||
        (r = m_stream.ReadU16(h.bfReserved1)) != 0 || (r = m_stream.ReadU16(h.bfReserved2)) != 0 ||
        (r = m_stream.ReadU32(h.bfOffBits)) != 0 || (r = m_stream.ReadU32(h.biSize)) != 0 ||
        (r = m_stream.ReadS32(h.biWidth)) != 0 || (r = m_stream.ReadS32(h.biHeight)) != 0 ||
        (r = m_stream.ReadU16(h.biPlanes)) != 0 || (r = m_stream.ReadU16(h.biBitCount)) != 0 ||
        (r = m_stream.ReadU32(h.biCompression)) != 0 || (r = m_stream.ReadU32(h.biSizeImage)) != 0 ||
        (r = m_stream.ReadS32(h.biXPelsPerMeter)) != 0 || (r = m_stream.ReadS32(h.biYPelsPerMeter)) != 0 ||
        (r = m_stream.ReadU32(h.biClrUsed)) != 0 || (r = m_stream.ReadU32(h.biClrImportant)) != 0) {
        m_stream.Close();
        return r;
    }
    // 0x4D42 is 'B' then 'M' read as a little-endian word. Size 40 admits only the plain info
    // header, which keeps the palette at byte 54 where ReadPixels looks for it.
    if (h.bfType != 0x4D42 || h.biSize != 40) {
        plat::os::LogError("unsupported BMP, bfType(0x%x), biSize(%u)\n", h.bfType, h.biSize);
        m_stream.Close();
        return kStatusUnsupportedImage;
    }
    // ReadPixels computes each row's position from RowBytes, which holds only for uncompressed
    // data.
    if (h.biCompression != 0 || h.biPlanes != 1) {
        plat::os::LogError("unsupported BMP, biCompression(%u), biPlanes(%u)\n", h.biCompression, h.biPlanes);
        m_stream.Close();
        return kStatusUnsupportedImage;
    }
    if (h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32) {
        plat::os::LogError("unsupported biBitCount(%u)\n", h.biBitCount);
        m_stream.Close();
        return kStatusUnsupportedImage;
    }
    if (h.biWidth <= 0) {
        m_stream.Close();
        return kStatusUnsupportedImage;
    }
    m_width = static_cast<uint32_t>(h.biWidth);
    // Negating in 64 bits keeps the lowest 32-bit height valid: -2147483648 becomes 2147483648,
    // which still fits uint32_t.
    const int64_t height = h.biHeight;
    m_height = static_cast<uint32_t>(height < 0 ? -height : height);
    // A positive height means that the file stores the bottom row first, a negative one that it
    // stores the top row first.
    m_bottomUp = h.biHeight >= 0;
    // The palette and every row the header announces must be there.
    if (size < PixelOffset() || !ImageRowsFit(RowBytes(), m_height, size - PixelOffset())) {
        // The condition tests the size against the pixel offset first, because the unsigned
        // subtraction would wrap for a shorter file.
        m_stream.Close();
        return kStatusReadPastEnd;
    }
    return 0;
}

int32_t BmpReader::ReadPixels(uint8_t* dest, uint32_t rowPitch) {
    // A zero pitch asks for tightly packed RGBA rows.
    if (rowPitch == 0) rowPitch = m_width * 4;
    if (m_header.biBitCount == 8) {
        // The palette follows the 14-byte file header and the 40-byte info header.
        if (const int32_t r = m_stream.Seek(54); r != 0) return r;
        if (const int32_t r = m_stream.Read(m_palette, sizeof m_palette); r != 0) return r;
    }
    const uint64_t rowBytes = RowBytes();
    for (uint32_t fileRow = 0; fileRow < m_height; ++fileRow) {
        // Seeking at each row skips the padding that the pixel loop leaves unread, such as the
        // sixteenth byte of a 5-pixel, 24-bit row.
        if (const int32_t r = m_stream.Seek(PixelOffset() + fileRow * rowBytes); r != 0) return r;
        // In a bottom-up image of 4 rows, file row 0 lands in image row 3. The 64-bit type also
        // keeps the product with the pitch from wrapping.
        const uint64_t imageRow = m_bottomUp ? m_height - 1 - fileRow : fileRow;
        uint8_t* out = dest + imageRow * rowPitch;
        for (uint32_t x = 0; x < m_width; ++x, out += 4) {
            uint8_t px[4] = {0, 0, 0, 255};
            if (m_header.biBitCount == 8) {
                uint8_t index = 0;
                if (const int32_t r = m_stream.ReadU8(index); r != 0) return r;
                px[0] = m_palette[index][0];
                px[1] = m_palette[index][1];
                px[2] = m_palette[index][2];
            } else if (const int32_t r = m_stream.Read(px, m_header.biBitCount / 8); r != 0) {
                return r;
            }
            // The file stores blue, green, red; the output wants red first.
            out[0] = px[2];
            out[1] = px[1];
            out[2] = px[0];
            // Only 32-bit images bring their own alpha; the others are made opaque.
            out[3] = m_header.biBitCount == 32 ? px[3] : 255;
        }
    }
    return 0;
}

// ---- TGA --------------------------------------------------------------------------------------------------------

int32_t TgaReader::ReadHeader(const void* data, uint64_t size) {
    // Admits only an uncompressed true-colour image with no ID field and no colour map, which is
    // why the pixels can be taken to start right after the 18-byte header.
    static constexpr uint8_t kExpected[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size < 12) return kStatusReadPastEnd;
    if (std::memcmp(bytes, kExpected, sizeof kExpected) != 0) {
        plat::os::LogError(
            "Unsupported texture format: TGA header %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x\n",
            bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
            bytes[10], bytes[11]);
        return kStatusUnsupportedImage;
    }
    // Checked after the comparison, so a short file of another kind is reported as unsupported
    // rather than truncated.
    if (size < 18) return kStatusReadPastEnd;
    // Dimensions are little-endian: bytes 0x80, 0x02 give 0x280, or 640.
    const uint16_t width = static_cast<uint16_t>(bytes[12] | (bytes[13] << 8));
    const uint16_t height = static_cast<uint16_t>(bytes[14] | (bytes[15] << 8));
    const uint8_t bits = bytes[16];
    if (width == 0 || height == 0 || (bits != 24 && bits != 32)) {
        plat::os::LogError("Unsupported texture format: TGA of %u x %u, %u bits a pixel\n", width, height, bits);
        return kStatusUnsupportedImage;
    }
    // 65535 x 65535 pixels of 4 bytes exceed 32 bits, hence the 64-bit product.
    const uint64_t pixelBytes = uint64_t{width} * height * (bits / 8u);
    if (size - 18 < pixelBytes) return kStatusReadPastEnd;
    // Members change only once all checks have passed. The pointer is borrowed, so the caller's
    // memory must outlive the last ReadPixels.
    m_data = bytes;
    m_size = size;
    m_width = width;
    m_height = height;
    m_sourceBytesPerPixel = bits / 8u;
    m_pixelOffset = 18;
    m_destBytesPerPixel = 4;
    m_destSize = uint64_t{width} * height * 4;
    // Bit 0x20 of the descriptor byte marks the top row as stored first.
    m_topDown = (bytes[17] & 0x20) != 0;
    return 0;
}

int32_t TgaReader::ReadPixels(uint8_t* dest, uint32_t rowPitch) {
    // Covers a call before a successful ReadHeader or after Close.
    if (m_data == nullptr) return kStatusReadPastEnd;
    if (rowPitch == 0) rowPitch = m_width * m_destBytesPerPixel;
    const uint8_t* in = m_data + m_pixelOffset;
    for (uint32_t fileRow = 0; fileRow < m_height; ++fileRow) {
        const uint64_t imageRow = m_topDown ? fileRow : m_height - 1u - fileRow;
        uint8_t* out = dest + imageRow * rowPitch;
        // The input pointer runs straight on across rows, since TGA rows have no padding.
        for (uint32_t x = 0; x < m_width; ++x, in += m_sourceBytesPerPixel, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = m_sourceBytesPerPixel == 4 ? in[3] : 255;
        }
    }
    return 0;
}

// Forgets the borrowed data without freeing it.
void TgaReader::Close() {
    m_data = nullptr;
    m_size = 0;
}

// ---- DDS --------------------------------------------------------------------------------------------------------

uint32_t DdsReader::GetBytesPerPixel() const { return m_bitCount >= 8 ? m_bitCount / 8 : m_bitCount; }

int32_t DdsReader::ReadHeader(const void* data, uint64_t size) {
    m_stream.OpenMemory(data, size);
    // Big-endian order makes the magic match kDdsMagic. The header fields do not go through this
    // setting; they are taken from m_header by a ByteReader.
    m_stream.SetLittleEndian(0);
    uint32_t magic = 0;
    if (const int32_t r = m_stream.ReadU32(magic); r != 0) {
        m_stream.Close();
        return r;
    }
    if (magic != kDdsMagic) {
        m_stream.Close();
        return kStatusNotDds;
    }
    if (const int32_t r = m_stream.Read(m_header, sizeof m_header); r != 0) {
        m_stream.Close();
        return r;
    }
    // Offsets count from the byte after the magic.
    ByteReader header(m_header, "DDS header");
    const uint32_t pixelFlags = header.U32At(76, "pixel format flags");
    const bool hasFourCc = (pixelFlags & kDdsFourCcFlag) != 0;
    m_hasExtension = hasFourCc && std::memcmp(m_header + 80, "DX10", 4) == 0;
    if (m_hasExtension) {
        // The extension has to be consumed before the row check below, or its bytes would count as
        // pixel data in Remaining.
        if (const int32_t r = m_stream.Read(m_extension, sizeof m_extension); r != 0) {
            m_stream.Close();
            return r;
        }
    }
    m_height = header.U32At(8, "height");
    m_width = header.U32At(12, "width");
    m_mipCount = header.U32At(24, "mip count");
    m_bitCount = header.U32At(84, "bit count");
    // An 8-bit image without a FourCC is one channel, red or alpha depending on the luminance
    // flag.
    if (!hasFourCc && m_bitCount == 8) {
        m_formatKind = (pixelFlags & kDdsLuminanceFlag) != 0 ? kTextureFormatR8 : kTextureFormatA8;
    } else {
        m_formatKind = kTextureFormatRgba8;
    }
    // The first level's rows must all be there.
    if (!ImageRowsFit(uint64_t{m_width} * GetBytesPerPixel(), m_height, m_stream.Remaining())) {
        // Only the first level is measured. A bit count of 0 makes rows of 0 bytes, which fit any
        // remainder, so such an image passes here and is refused by ReadPixels.
        m_stream.Close();
        return kStatusReadPastEnd;
    }
    return 0;
}

int32_t DdsReader::ReadPixels(uint8_t* dest, uint32_t rowPitch) {
    // Block-compressed data has no per-pixel size: nothing could be copied, and the reader does not decompress.
    if (GetBytesPerPixel() == 0) return kStatusUnsupportedImage;
    const uint64_t rowBytes = uint64_t{m_width} * GetBytesPerPixel();
    // The default pitch is four bytes a pixel whatever the stored size: 100 pixels of 8 bits fill
    // 100 bytes of each 400-byte row. Packed output needs an explicit pitch.
    if (rowPitch == 0) rowPitch = m_width * 4;
    return m_stream.CopyRows(dest, rowPitch, rowBytes, m_height);
}

// ---- choice of decoder ------------------------------------------------------------------------------------------

ImageReader::Kind ImageReader::KindOf(const void* data, uint64_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes != nullptr && size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return kBmp;
    if (bytes != nullptr && size >= 3 && bytes[0] == 'D' && bytes[1] == 'D' && bytes[2] == 'S') return kDds;
    // TGA has no leading signature, so it takes whatever is left. Null or very short data also
    // ends here, and TgaReader::ReadHeader rejects it.
    return kTga;
}

int32_t ImageReader::Open(const void* data, uint64_t size) {
    // Set before the header is read, so that Close reaches the same decoder even when the header
    // fails.
    m_kind = KindOf(data, size);
    switch (m_kind) {
    case kBmp:
        return m_bmp.ReadHeader(data, size);
    case kDds:
        return m_dds.ReadHeader(data, size);
    default:
        return m_tga.ReadHeader(data, size);
    }
}

uint32_t ImageReader::GetWidth() const {
    return m_kind == kBmp ? m_bmp.GetWidth() : m_kind == kDds ? m_dds.GetWidth() : m_tga.GetWidth();
}

uint32_t ImageReader::GetHeight() const {
    return m_kind == kBmp ? m_bmp.GetHeight() : m_kind == kDds ? m_dds.GetHeight() : m_tga.GetHeight();
}

const uint8_t* ImageReader::StoredRows(uint32_t& rowBytes) const {
    // Cleared first, so a null result always comes with a row size of 0.
    rowBytes = 0;
    if (m_kind != kDds) return nullptr;
    const uint8_t* rows = m_dds.StoredRows();
    if (rows != nullptr) rowBytes = m_dds.GetWidth() * m_dds.GetBytesPerPixel();
    return rows;
}

// A result of 0 means that the format carries no mip count, as for BMP and TGA.
uint32_t ImageReader::GetMipCount() const { return m_kind == kDds ? m_dds.GetMipCount() : 0; }

// BMP and TGA are always expanded to RGBA by their ReadPixels, so their kind is fixed.
int32_t ImageReader::GetFormatKind() const { return m_kind == kDds ? m_dds.GetFormatKind() : kTextureFormatRgba8; }

int32_t ImageReader::ReadPixels(uint8_t* dest, uint32_t rowPitch) {
    switch (m_kind) {
    case kBmp:
        return m_bmp.ReadPixels(dest, rowPitch);
    case kDds:
        return m_dds.ReadPixels(dest, rowPitch);
    default:
        return m_tga.ReadPixels(dest, rowPitch);
    }
}

void ImageReader::Close() {
    switch (m_kind) {
    case kBmp:
        m_bmp.Close();
        break;
    case kDds:
        m_dds.Close();
        break;
    default:
        m_tga.Close();
        break;
    }
}

}  // namespace sce::SampleUtil::Graphics
