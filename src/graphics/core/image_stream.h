// A bounded read cursor over image bytes in memory. Every read, seek and row copy that would pass the end of the
// data fails with -6 and moves nothing.
#pragma once
#include <cstdint>

namespace sce::SampleUtil::Graphics {

class ImageStream {
public:
    // Starts reading `size` bytes at `data` (not copied, not owned); 0.
    int32_t OpenMemory(const void* data, uint64_t size);
    void Close();

    int32_t Read(void* dest, uint64_t count);
    int32_t ReadU8(uint8_t& value);
    int32_t ReadU16(uint16_t& value);
    int32_t ReadU32(uint32_t& value);
    int32_t ReadS32(int32_t& value);
    // Moves to an absolute position (at most the size).
    int32_t Seek(uint64_t position);
    uint64_t Tell() const { return m_position; }
    uint64_t GetSize() const { return m_size; }
    uint64_t Remaining() const { return m_size - m_position; }
    // The bytes from the position on (Remaining() of them).
    const uint8_t* Here() const { return m_data + m_position; }

    // 1: 16- and 32-bit values are read little-endian, as stored; any other value: their bytes are reversed.
    void SetLittleEndian(int32_t flag) { m_byteOrder = flag; }

    // Copies `rows` rows of rowBytes bytes to dest, rowPitch bytes apart; a row longer than the pitch is cut to it.
    // The position moves past all the rows read.
    int32_t CopyRows(uint8_t* dest, uint32_t rowPitch, uint64_t rowBytes, uint32_t rows);

private:
    const uint8_t* m_data = nullptr;
    uint64_t m_size = 0;
    uint64_t m_position = 0;
    int32_t m_byteOrder = 1;
};

}  // namespace sce::SampleUtil::Graphics
