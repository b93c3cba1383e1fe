/*
 * Picks the winner of one weapon evaluation: the rows go into a local array, a single pass finds
 * the highest positive score, and that row is copied out.
 */
#include "data/windows/weapon_evaluation.h"

#include <array>

bool FindBestWeaponTarget(rask::mt::TagDun* tag, int32_t weaponSlot, rask::mt::TagDun* target, int32_t targetSlot,
                          int32_t option, WeaponEvaluationRow& out) {
    out = WeaponEvaluationRow{};
    std::array<WeaponEvaluationRow, kWeaponEvaluationRowCount> rows{};
    const int32_t count = EvaluateWeaponOnTarget(tag, weaponSlot, target, targetSlot, option, rows);
    if (count <= 0) return false;
    const WeaponEvaluationRow* best = nullptr;
    for (int32_t i = 0; i < count && i < kWeaponEvaluationRowCount; ++i) {
        const WeaponEvaluationRow& row = rows[static_cast<size_t>(i)];
        // The strict comparison keeps the earlier row: scores 0, 40, 40 give row 1.
        if (row.score > 0 && (best == nullptr || row.score > best->score)) best = &row;
    }
    if (best == nullptr) return false;
    out = *best;
    return true;
}
