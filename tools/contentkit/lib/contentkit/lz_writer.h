// Encoder of the packed-stream format that the game's unpack worker expands (app/files/unpack_lz.h): greedy matching over
// a hash chain, literal runs and groups of matches, counts, distances and lengths in varints where they do not fit
// a nibble.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace contentkit {

// Appends a varint: big-endian 7-bit groups, stop flag in bit 0 of the last byte.
void PutVarint(std::vector<uint8_t>& out, uint32_t value);

inline constexpr std::size_t kMaxPackedSize = (std::size_t{1} << 28) - 1;

// Packs `data` into a whole stream: header and body. An empty input gives the empty stream. Inputs over
// kMaxPackedSize bytes (beyond what the decoder's 32-bit numbers hold) give an empty vector.
std::vector<uint8_t> PackLz(std::span<const uint8_t> data);

}  // namespace contentkit
