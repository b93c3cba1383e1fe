/*
 * Keeps kImFlagCount on/off flags packed eight to a byte in one shared array. Setting, clearing
 * and testing check the number first: one out of range reads as unset and changes nothing.
 */
#include "rules/providers/im_flags.h"

namespace {

std::array<uint8_t, kImFlagCount / 8> g_imFlags{};

bool IsImFlagNumber(int32_t n) { return n >= 0 && n < kImFlagCount; }
// Flag 13 is byte 1, bit 5 (mask 0x20). The index is unchecked here, so callers test
// IsImFlagNumber first.
uint8_t& ImFlagByte(int32_t n) { return g_imFlags[static_cast<std::size_t>(n) / 8]; }
uint8_t ImFlagBit(int32_t n) { return static_cast<uint8_t>(1u << (static_cast<uint32_t>(n) % 8)); }

}  // namespace

bool IsImFlagSet(int32_t n) { return IsImFlagNumber(n) && (ImFlagByte(n) & ImFlagBit(n)) != 0; }

void SetImFlag(int32_t n) {
    if (IsImFlagNumber(n)) ImFlagByte(n) = static_cast<uint8_t>(ImFlagByte(n) | ImFlagBit(n));
}

void ClearImFlag(int32_t n) {
    if (IsImFlagNumber(n)) ImFlagByte(n) = static_cast<uint8_t>(ImFlagByte(n) & ~ImFlagBit(n));
}

void ClearAllImFlags() { g_imFlags.fill(0); }
void SetImOpeningDone() { SetImFlag(kImFlagOpeningDone); }
void ClearImOpeningDone() { ClearImFlag(kImFlagOpeningDone); }
bool IsImOpeningDone() { return IsImFlagSet(kImFlagOpeningDone); }
const std::array<uint8_t, kImFlagCount / 8>& GetImFlagBytes() { return g_imFlags; }
