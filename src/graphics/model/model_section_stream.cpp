/*
 * Reads and writes the little-endian values of a model section. Fixed-size reads go through Read,
 * which tests the bounds, moves the cursor and sets the sticky failure flag; ReadString borrows
 * the buffer directly after Fits has vouched for its bytes. The cursor never passes the end of the
 * buffer, and the remainder calculations depend on that. The append functions produce the layout
 * that the reads take back.
 */
#include "graphics/model/model_section_stream.h"

#include "base/byte_reader.h"

#include <cstring>

namespace sce::SampleUtil::Graphics::Collada::Internal {

size_t SectionStream::Read(void* destination, size_t n) {
    // Comparing n with the remainder, rather than adding it to position_, keeps a huge n from
    // wrapping round.
    if (failed_ || n > bytes_.size() - position_) {
        failed_ = true;
        return 0;
    }
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n != 0) std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    totalRead_ += n;
    return n;
}

bool SectionStream::ReadU8(uint8_t& value) { return Read(&value, 1) == 1; }

bool SectionStream::ReadU16(uint16_t& value) {
    uint8_t b[2];
    if (Read(b, 2) != 2) return false;
    value = LoadLe16(b);
    return true;
}

bool SectionStream::ReadU32(uint32_t& value) {
    uint8_t b[4];
    if (Read(b, 4) != 4) return false;
    value = LoadLe32(b);
    return true;
}

bool SectionStream::ReadI32(int32_t& value) {
    uint32_t bits = 0;
    if (!ReadU32(bits)) return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool SectionStream::ReadF32(float& value) {
    uint32_t bits = 0;
    if (!ReadU32(bits)) return false;
    std::memcpy(&value, &bits, 4);
    return true;
}

bool SectionStream::ReadF32s(float* values, size_t count) {
    // The whole array is checked first, so a short stream leaves values untouched and the reads in
    // the loop cannot fail.
    if (!Fits(count, 4)) return false;
    for (size_t i = 0; i < count; ++i) ReadF32(values[i]);
    return !failed_;
}

bool SectionStream::ReadString(std::string& value) {
    uint16_t length = 0;
    if (!ReadU16(length)) return false;
    if (length == 0 || length > kMaxSectionStringLength || !Fits(length, 1)) {
        failed_ = true;
        return false;
    }
    const uint8_t* text = bytes_.data() + position_;
    const void* zero = std::memchr(text, 0, length);
    if (zero == nullptr) {
        failed_ = true;
        return false;
    }
    value.assign(reinterpret_cast<const char*>(text), static_cast<const uint8_t*>(zero) - text);
    // The cursor skips the full stored length even when the zero comes early: length 6 holding
    // "ab", a zero and three more bytes yields "ab" and moves 6.
    position_ += length;
    totalRead_ += length;
    return true;
}

bool SectionStream::Fits(uint64_t count, size_t elementSize) {
    if (failed_) return false;
    const uint64_t remaining = bytes_.size() - position_;
    // Dividing avoids overflow in count * elementSize. With 10 bytes left and 4-byte elements, 10
    // / 4 = 2, so a count of 3 fails.
    if (elementSize != 0 && count > remaining / elementSize) {
        failed_ = true;
        return false;
    }
    return true;
}

void AppendSectionU8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

void AppendSectionU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendSectionU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendSectionF32(std::vector<uint8_t>& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    AppendSectionU32(out, bits);
}

void AppendSectionF32s(std::vector<uint8_t>& out, std::span<const float> values) {
    for (float value : values) AppendSectionF32(out, value);
}

bool AppendSectionString(std::vector<uint8_t>& out, const std::string& value) {
    // The terminator takes one of the 128 bytes, so 127 characters still fit and 128 do not.
    // Testing before the first append keeps out unchanged on refusal.
    if (value.size() >= kMaxSectionStringLength || value.find('\0') != std::string::npos) return false;
    AppendSectionU16(out, static_cast<uint16_t>(value.size() + 1));
    out.insert(out.end(), value.begin(), value.end());
    out.push_back(0);
    return true;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
