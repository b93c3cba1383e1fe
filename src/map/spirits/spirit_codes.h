// Spirit codes as the spirit windows use them: which codes index the per-code tables, the crew limit of a unit and
// the effect animation of each code.
#pragma once
#include <cstdint>

#include "rules/spirits/spirit_kinds.h"

// A unit carries at most six crew pilots.
inline constexpr int32_t kSpiritCrewLimit = 6;

// Codes 1..35; slot codes come from master data and saves, so every per-code table is guarded by this.
constexpr bool IsSpiritCode(int32_t code) { return code >= 1 && code <= kSpiritKindCount; }

// The effect animation of a code: 43 + n for 1..21, 66 for 22, 45 + n for 23..32, 65 for 33, 67 for 34, 78 for 35;
// 0 for a code outside 1..35.
constexpr int32_t SpiritEffectId(int32_t code) {
    if (code >= 1 && code <= 21) return 43 + code;
    if (code == 22) return 66;
    if (code >= 23 && code <= 32) return 45 + code;
    if (code == 33) return 65;
    if (code == 34) return 67;
    if (code == 35) return 78;
    return 0;
}
