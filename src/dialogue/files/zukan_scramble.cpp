/*
 * Unscrambles an encyclopedia entry in place and scrambles a plain one with the same pass. Tags
 * and length are checked on copies first, so a refused entry stays unchanged.
 */
#include "dialogue/files/zukan_scramble.h"

#include <array>
#include <cstring>

#include "data/scenario/scramble_key.h"

namespace {

constexpr std::size_t kZkanHeaderSize = 24;

bool UnscrambledTagIs(std::span<const uint8_t> bytes, std::size_t at, const char* tag, uint8_t key) {
    std::array<uint8_t, 4> copy{};
    for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = ScrambleByte(bytes[at + i], key);
    return std::memcmp(copy.data(), tag, copy.size()) == 0;
}

}  // namespace

uint32_t DescrambleZkanEntry(std::span<uint8_t> entry) {
    if (entry.size() < kZkanHeaderSize) return 0;
    const uint8_t key = ScrambleKey();
    if (!UnscrambledTagIs(entry, 0, "ZKAN", key) || !UnscrambledTagIs(entry, 16, "DSIZ", key)) return 0;
    uint32_t dataSize = 0;
    // Lowest byte first: unscrambled 10 01 00 00 (hex) gives 272, so the total is 296.
    for (std::size_t i = 0; i < 4; ++i) dataSize |= uint32_t{ScrambleByte(entry[20 + i], key)} << (8 * i);
    // Added in 64 bits, since a length near the 32-bit limit would otherwise wrap to a small total
    // and pass the check.
    const uint64_t total = uint64_t{dataSize} + kZkanHeaderSize;
    if (total > entry.size() || total > UINT32_MAX) return 0;
    ScrambleZkanBytes(entry.first(static_cast<std::size_t>(total)));
    return static_cast<uint32_t>(total);
}

void ScrambleZkanBytes(std::span<uint8_t> bytes) {
    const uint8_t key = ScrambleKey();
    for (uint8_t& byte : bytes) byte = ScrambleByte(byte, key);
}
