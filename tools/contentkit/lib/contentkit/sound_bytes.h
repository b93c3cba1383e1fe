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
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutSoundF32(std::vector<uint8_t>& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutSoundU32(out, bits);
}
inline void PutSoundBytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace contentkit
