// Blowfish (64-bit blocks, 16 rounds) and the deciphering of archive entries.
//
// Archive entries are enciphered in ECB mode with the data key (app/files/data_key.h). Each 8-byte block's first four
// bytes are its left half and its last four its right half, both read as little-endian words; the common
// big-endian reading gives other bytes. A tail shorter than one block is stored plain.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// P-array and S-boxes: 4168 bytes.
struct BlowfishState {
    uint32_t p[18];
    uint32_t s[4][256];
};
static_assert(sizeof(BlowfishState) == 4168);

enum class BlowfishHalves { kLittleEndian, kBigEndian };

// The published initial values (the fraction of pi), then the key schedule with `key` (1 to 72 bytes).
void BlowfishSetKey(BlowfishState& state, std::string_view key);
void BlowfishEncipherBlock(const BlowfishState& state, uint32_t& left, uint32_t& right);
void BlowfishDecipherBlock(const BlowfishState& state, uint32_t& left, uint32_t& right);

// ECB over every whole block of `buffer`; the last buffer.size() % 8 bytes are left as they are.
void BlowfishEncipherEcb(const BlowfishState& state, std::span<uint8_t> buffer, BlowfishHalves halves);
void BlowfishDecipherEcb(const BlowfishState& state, std::span<uint8_t> buffer, BlowfishHalves halves);

// Deciphers a loaded archive entry in place with the data key (little-endian halves). The key schedule is made on
// first use and again only when the key setting changes; any thread may call this. Returns 0.
int DecipherBlowfish(std::span<uint8_t> buffer);
