// A bounded little-endian read cursor over one model section entry.
//
// Every read is checked against the entry's end: a read that would pass it copies nothing and leaves the stream
// failed, and every later read fails too, so a section whose bytes run out before its counts are satisfied fails
// the model load instead of reading past the buffer. Counts read from the file are checked against the bytes that
// remain (Fits) before anything is allocated for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sce::SampleUtil::Graphics::Collada::Internal {

// The longest stored string, terminating zero included (127 characters).
inline constexpr uint16_t kMaxSectionStringLength = 128;

class SectionStream {
public:
    SectionStream() = default;  // holds no buffer: every read fails
    explicit SectionStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    ~SectionStream() { Close(); }
    SectionStream(const SectionStream&) = delete;
    SectionStream& operator=(const SectionStream&) = delete;

    // Loads the entry `entryName` of the archive `archivePath` whole through the file loader and puts the cursor
    // on its first byte. False when nothing was loaded; the stream then holds no buffer.
    bool Open(const char* archivePath, const std::string& entryName);
    // Gives the loaded entry back; the stream then holds no buffer.
    void Close();

    // Copies the next n bytes to `destination` and returns n; returns 0, copies nothing and fails the stream when
    // fewer than n bytes remain or the stream has already failed.
    size_t Read(void* destination, size_t n);

    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    bool ReadF32(float& value);
    bool ReadF32s(float* values, size_t count);
    // A stored string: u16 length L (1 to 128), then L bytes that hold a terminating zero; the value is the bytes
    // before the first zero. Any other length, or L bytes without a zero, fails the stream.
    bool ReadString(std::string& value);

    // True when `count` elements of at least `elementSize` bytes each can still follow; otherwise fails the stream.
    bool Fits(uint64_t count, size_t elementSize);
    void Fail() { failed_ = true; }

    bool Failed() const { return failed_; }
    size_t Remaining() const { return failed_ ? 0 : bytes_.size() - position_; }
    size_t TotalRead() const { return totalRead_; }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    size_t totalRead_ = 0;
    bool failed_ = false;
    void* loaded_ = nullptr;  // the file loader's buffer behind bytes_, when Open loaded one
};

// Appenders of the same encoding, for the one writer in the program (a transformation element's Write) and the
// content kit's writer of whole sections. A string is stored as length n + 1, its n characters and a zero; one
// longer than 127 characters or holding a zero cannot be stored (false, nothing appended).
void AppendSectionU8(std::vector<uint8_t>& out, uint8_t value);
void AppendSectionU16(std::vector<uint8_t>& out, uint16_t value);
void AppendSectionU32(std::vector<uint8_t>& out, uint32_t value);
void AppendSectionF32(std::vector<uint8_t>& out, float value);
void AppendSectionF32s(std::vector<uint8_t>& out, std::span<const float> values);
bool AppendSectionString(std::vector<uint8_t>& out, const std::string& value);

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
