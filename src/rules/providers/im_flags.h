// The intermission flag set: 256 one-bit flags with which the intermission scenes remember what they have already
// shown in the current intermission (the unit rules test and set them too). Flag n is bit n % 8 (bit 0 the least
// significant) of byte n / 8; numbers outside 0..255 read as clear and are not set.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int32_t kImFlagCount = 256;
// The intermission's opening events have run.
inline constexpr int32_t kImFlagOpeningDone = 196;

bool IsImFlagSet(int32_t n);
void SetImFlag(int32_t n);
void ClearImFlag(int32_t n);
void ClearAllImFlags();
void SetImOpeningDone();
void ClearImOpeningDone();
bool IsImOpeningDone();
// The 32 bytes of the set.
const std::array<uint8_t, kImFlagCount / 8>& GetImFlagBytes();
