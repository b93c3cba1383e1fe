// Encipherment of archive entries: the inverse of the game's deciphering step (Blowfish, ECB, 8-byte blocks whose
// halves are little-endian words, a tail under 8 bytes left plain).
#pragma once
#include "app/files/blowfish.h"
#include "app/files/data_key.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace contentkit {

// Enciphers `bytes` in place with `key` (default: the data key setting). BlowfishHalves::kBigEndian gives the usual
// reading of other Blowfish programs, which the game cannot read back; it exists to show that difference.
void EncipherBlowfish(std::span<uint8_t> bytes, std::string_view key = DataKey(),
                      BlowfishHalves halves = BlowfishHalves::kLittleEndian);

}  // namespace contentkit
