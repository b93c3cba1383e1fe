// The three seen arrays of the encyclopedia as they lie at the start of the system progress record: robots
// (bytes 0-97, 784 bits), characters (bytes 98-213, 928 bits) and keywords (bytes 214-245, 256 bits). Bit n of an
// array lies in byte n / 8 at bit n % 8, least significant bit first.
#pragma once
#include <cstdint>
#include <span>

namespace seen_bits {

std::span<uint8_t> RobotBits();
std::span<uint8_t> CharacterBits();
std::span<uint8_t> KeywordBits();

// Bit n of an array; false for a negative n or one at or beyond the array's bits.
bool Test(std::span<const uint8_t> bits, int32_t n);
// Sets bit n; an n outside the array sets nothing.
void Set(std::span<uint8_t> bits, int32_t n);

}  // namespace seen_bits
