// Little-endian appends for the sound writers.
#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace contentkit {

inline void PutSoundU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
inline void PutSoundU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutSoundU32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first whatever the host's order: 0x11223344 is appended as 44 33 22 11.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutSoundF32(std::vector<uint8_t>& out, float v) {
    uint32_t bits;
    // Copies the bit pattern; a cast would convert the number, turning 1.5 into 1.
    std::memcpy(&bits, &v, sizeof bits);
    PutSoundU32(out, bits);
}
// Four tag characters (magic numbers, chunk names).
inline void PutSoundTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
inline void PutSoundBytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    // The old size marks where the new bytes go. The span must not view `out` itself, because
    // resize can move the buffer.
    const std::size_t at = out.size();
    out.resize(at + bytes.size());
    // An empty span may hold a null pointer, which memcpy need not accept even for zero bytes.
    if (!bytes.empty()) std::memcpy(out.data() + at, bytes.data(), bytes.size());
}

}  // namespace contentkit
