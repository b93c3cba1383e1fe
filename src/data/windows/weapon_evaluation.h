// The evaluation of one squad's weapon against a target squad: up to five rows (the attack and its support
// attackers), of which the windows and the computer's turn take the best.
#pragma once
#include <cstdint>
#include <span>

namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kWeaponEvaluationRowCount = 5;

// The fields the callers read (ours; the battle calculation owns the rest of its result rows).
struct WeaponEvaluationRow {
    int64_t reference = 0;  // 0 in an empty row
    int16_t slot = -1;      // -1 in an empty row
    int32_t score = 0;
};

// Fills up to five rows for the weapon slot of the squad against the target's unit slot; the number filled.
int32_t EvaluateWeaponOnTarget(rask::mt::TagDun* tag, int32_t weaponSlot, rask::mt::TagDun* target, int32_t targetSlot,
                               int32_t option, std::span<WeaponEvaluationRow, kWeaponEvaluationRowCount> rows);

// `out` := an empty row, then the row of the highest score above 0 (the first on ties); false when no row was
// reported or none scores above 0.
bool FindBestWeaponTarget(rask::mt::TagDun* tag, int32_t weaponSlot, rask::mt::TagDun* target, int32_t targetSlot,
                          int32_t option, WeaponEvaluationRow& out);
