/*
 * Implements the bounds-checked cursor that image bytes are read through. The multi-byte reads
 * build their values from bytes fetched by Read, so its length check covers them too and the
 * result does not depend on the machine's byte order. Position and byte order persist between
 * calls, so fields are read in stored order or reached with Seek.
 */
#include "graphics/core/image_stream.h"

#include "graphics/core/graphics_loader.h"

#include <algorithm>
#include <cstring>

namespace sce::SampleUtil::Graphics {

int32_t ImageStream::OpenMemory(const void* data, uint64_t size) {
    m_data = static_cast<const uint8_t*>(data);
    // A null pointer gets size 0, so a read of one byte or more fails instead of dereferencing it.
    // The byte order stays as it was; Close puts it back to 1.
    m_size = data != nullptr ? size : 0;
    m_position = 0;
    return 0;
}

void ImageStream::Close() {
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
    m_byteOrder = 1;
}

int32_t ImageStream::Read(void* dest, uint64_t count) {
    // Comparing with what remains, rather than adding count to the position, keeps a huge count
    // from wrapping round.
    if (count > Remaining()) return kStatusReadPastEnd;
    if (count != 0) std::memcpy(dest, m_data + m_position, count);
    m_position += count;
    return 0;
}

int32_t ImageStream::ReadU8(uint8_t& value) { return Read(&value, 1); }

int32_t ImageStream::ReadU16(uint16_t& value) {
    uint8_t b[2];
    if (const int32_t r = Read(b, 2); r != 0) return r;
    value = m_byteOrder == 1 ? static_cast<uint16_t>(b[0] | (b[1] << 8)) : static_cast<uint16_t>((b[0] << 8) | b[1]);
    return 0;
}

int32_t ImageStream::ReadU32(uint32_t& value) {
    uint8_t b[4];
    if (const int32_t r = Read(b, 4); r != 0) return r;
    if (m_byteOrder == 1) {
        value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
                (static_cast<uint32_t>(b[3]) << 24);
    } else {
        value = (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
    }
    return 0;
}

int32_t ImageStream::ReadS32(int32_t& value) {
    uint32_t raw = 0;
    if (const int32_t r = ReadU32(raw); r != 0) return r;
    value = static_cast<int32_t>(raw);
    return 0;
}

int32_t ImageStream::Seek(uint64_t position) {
    if (position > m_size) return kStatusReadPastEnd;
    m_position = position;
    return 0;
}

int32_t ImageStream::CopyRows(uint8_t* dest, uint32_t rowPitch, uint64_t rowBytes, uint32_t rows) {
    // Dividing avoids overflow in rowBytes * rows: with 100 bytes left and 3 rows the limit is 33,
    // so 34-byte rows are refused.
    if (rows != 0 && rowBytes > Remaining() / rows) return kStatusReadPastEnd;
    const uint64_t copied = std::min<uint64_t>(rowBytes, rowPitch);
    if (dest != nullptr && copied != 0) {
        if (rowBytes == rowPitch) {
            std::memcpy(dest, m_data + m_position, rowBytes * rows);
        } else {
            // Source and destination step separately: 12-byte rows at pitch 8 lose their last 4
            // bytes, and at pitch 16 leave 4 destination bytes per row untouched.
            for (uint32_t row = 0; row < rows; ++row) {
                std::memcpy(dest + static_cast<uint64_t>(row) * rowPitch, m_data + m_position + row * rowBytes,
                            copied);
            }
        }
    }
    m_position += rowBytes * rows;
    return 0;
}

}  // namespace sce::SampleUtil::Graphics
