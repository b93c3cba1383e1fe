/*
 * Exposes three bit arrays of the system progress record as spans, so that writing through them
 * changes the record itself. Every test and set goes through one range check, and the view-all
 * switch is held beside them.
 */
#include "encyclopedia/entries/seen_bits.h"

#include "app/progress/game_progress.h"
#include "data/services/seen_entries.h"

namespace seen_bits {

std::span<uint8_t> RobotBits() { return GetSystemProgress().encyclopediaBits0; }
std::span<uint8_t> CharacterBits() { return GetSystemProgress().encyclopediaBits98; }
std::span<uint8_t> KeywordBits() { return GetSystemProgress().encyclopediaBits214; }

namespace {
bool InArray(std::span<const uint8_t> bits, int32_t n) {
    // The size counts bytes: 32 bytes admit n from 0 to 255.
    return n >= 0 && static_cast<uint64_t>(n) < static_cast<uint64_t>(bits.size()) * 8;
}
}  // namespace

bool Test(std::span<const uint8_t> bits, int32_t n) {
    return InArray(bits, n) && ((bits[static_cast<size_t>(n) / 8] >> (n % 8)) & 1u) != 0;
}

void Set(std::span<uint8_t> bits, int32_t n) {
    if (!InArray(bits, n)) return;
    // For n = 10 this sets bit 2 of byte 1 and keeps the byte's other bits.
    bits[static_cast<size_t>(n) / 8] = static_cast<uint8_t>(bits[static_cast<size_t>(n) / 8] | (1u << (n % 8)));
}

}  // namespace seen_bits

bool IsSeenBit928(int32_t n) { return seen_bits::Test(seen_bits::CharacterBits(), n); }
bool IsSeenBit784(int32_t n) { return seen_bits::Test(seen_bits::RobotBits(), n); }
bool IsSeenBit256(int32_t n) { return seen_bits::Test(seen_bits::KeywordBits(), n); }
void SetSeenBit256(int32_t n) { seen_bits::Set(seen_bits::KeywordBits(), n); }

namespace {
// Starts false and is kept apart from the progress record.
bool g_viewAll = false;
}  // namespace

bool IsEncyclopediaViewAll() { return g_viewAll; }
void SetEncyclopediaViewAll(bool on) { g_viewAll = on; }
