/*
 * Marks in a candidate's list entry the weapon slots that can hit it well enough, first from where
 * the unit stands and then from the cells it can move to. Prepare has to run first, because it
 * resets the level and decides whether the move cells are tried. Evaluate then takes one candidate
 * at a time, writes a slot mask and the best hit chance into its entry, and lets EvaluateAfterMove
 * add to both. The level carries over between candidates, so the order of the list affects which
 * later ones are marked.
 */
#include "ai/think/move_range_probe.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_work.h"
#include "ai/think/candidate_list_ops.h"
#include "ai/cells/move_cells.h"
#include "ai/cells/move_map.h"
#include "ai/weapons/weapon_criteria.h"
#include "data/ai/ai_weapon_list.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/records/master_rows.h"
#include "data/roster/unit_servicer.h"
#include "data/squads/tag_dun.h"
#include "rules/weapons/weapon_values.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using vela::mt::Coordinator;

// The tries of one weapon: 80, 60, 40.
constexpr int32_t kThresholdTries = 3;

// Any threshold other than 80 or 60 leads to 0, which ends the loop in TryThresholds.
int32_t NextLowerThreshold(int32_t threshold) {
    switch (threshold) {
        case kHitThresholdHigh: return kHitThresholdMiddle;
        case kHitThresholdMiddle: return kHitThresholdLow;
        default: return 0;
    }
}

bool IsComplete(const CAiTargetRecord& context) {
    return context.unit != nullptr && context.robot != nullptr && context.target != nullptr &&
           context.target->robot != nullptr;
}

// The unit (and its squad) stands on another cell while an attack from there is tested, and goes back after.
class StandOn {
public:
    // The old position is read in the initializers, before anything moves; the unit must not be
    // null.
    StandOn(Coordinator* unit, int32_t x, int32_t y)
        : unit_(unit), x_(vela::mt::GetMapCellX(unit)), y_(vela::mt::GetMapCellY(unit)) {
        if (rask::mt::TagDun* squad = unit->owner) {
            squadX_ = squad->State().x;
            squadY_ = squad->State().y;
            squad->SetMapXY(static_cast<int16_t>(x), static_cast<int16_t>(y));
        }
        vela::mt::UnitServicer(unit).SetMapCell(x, y);
    }
    // Runs at the end of the scope, so an early exit cannot leave the unit displaced. The owner is
    // read again here and must be the same squad as at construction.
    ~StandOn() {
        vela::mt::UnitServicer(unit_).SetMapCell(x_, y_);
        if (rask::mt::TagDun* squad = unit_->owner) squad->SetMapXY(squadX_, squadY_);
    }
    // A copy would put the unit back a second time, possibly after it had been placed elsewhere.
    StandOn(const StandOn&) = delete;
    StandOn& operator=(const StandOn&) = delete;

private:
    Coordinator* unit_;
    int32_t x_;
    int32_t y_;
    int16_t squadX_ = 0;
    int16_t squadY_ = 0;
};

}  // namespace

// A move map that is already built is used as it stands, so it has to belong to this unit.
bool AiMoveRangeProbe::Prepare(Coordinator* unit) {
    active = IsMovingAllowed();
    level = 0;
    reachCount = 0;
    if (active) {
        CAiMoveMapManager* moveMap = GetCAiMoveMapManager();
        reachCount = moveMap->IsBuilt() ? moveMap->ReachCount() : moveMap->Build(unit);
        if (reachCount <= 1) active = false;
    }
    prepared = true;
    return true;
}

// Once a level is set, a weapon is tried only at the threshold passed in. With 80 asked and no
// level yet, a chance of 65 fails at 80, passes at 60 and sets the level to 60; a later 50 fails
// at once, and a later 85 raises the level to 80.
bool AiMoveRangeProbe::TryThresholds(int32_t hitChance, int32_t threshold, bool allowLower, bool foundBefore) {
    for (int32_t tries = 0; tries < kThresholdTries && threshold > 0; ++tries) {
        if (hitChance >= threshold) {
            if (level == 0 || level < threshold) level = threshold;
            return true;
        }
        if (foundBefore || !allowLower || level != 0) return false;
        threshold = NextLowerThreshold(threshold);
    }
    return false;
}

int32_t AiMoveRangeProbe::Evaluate(const CAiTargetRecord& context, vela::mt::ListEntry& entry, int32_t threshold,
                                   bool allowLower) {
    vela::mt::CListWeapon* weapons = vela::mt::CListWeapon::Instance();
    if (!IsComplete(context) || !FillAllUsableWeapons(context.unit, weapons, context.robot)) return -1;
    uint32_t mask = 0;
    int32_t best = GetCandidateBestHitChance(entry);
    for (int32_t i = 0; i < weapons->GetCount(); ++i) {
        const WeaponRecord* weapon = weapons->GetWeapon(i);
        if (weapon == nullptr || !IsAiWeaponSlot(weapon->slotNumber)) continue;
        if (!context.CanStrikeWithSlot(weapon->slotNumber)) continue;
        const int32_t hitChance = context.GetHitChance(weapon);
        // The best chance also counts weapons that miss the threshold.
        best = std::max(best, hitChance);
        if (TryThresholds(hitChance, threshold, allowLower, mask != 0)) mask |= 1u << weapon->slotNumber;
    }
    // Stored before the move cells are tried, because EvaluateAfterMove reads both values back
    // from the entry and extends them.
    SetCandidateWeaponMask(entry, mask);
    SetCandidateBestHitChance(entry, best);
    if (active) EvaluateAfterMove(context, entry, threshold, weapons);
    return GetCandidateWeaponMask(entry) != 0 ? 1 : 0;
}

bool AiMoveRangeProbe::EvaluateAfterMove(const CAiTargetRecord& context, vela::mt::ListEntry& entry,
                                         int32_t threshold, vela::mt::CListWeapon* weapons) {
    if (!IsComplete(context) || weapons == nullptr || !weapons->HasEntries()) return false;
    Coordinator* unit = context.unit;
    // Sorting puts the longest range at index 0, which the distance test below relies on.
    SortWeaponsByRange(unit);
    const WeaponRecord* longest = weapons->GetWeapon(0);
    if (longest == nullptr) return false;
    // A target the unit cannot reach after any move: its distance less the movement is beyond the longest range.
    const int32_t targetX = vela::mt::GetMapCellX(context.target);
    const int32_t targetY = vela::mt::GetMapCellY(context.target);
    const int32_t distance =
        std::abs(vela::mt::GetMapCellX(unit) - targetX) + std::abs(vela::mt::GetMapCellY(unit) - targetY);
    // With distance 9 and movement 4, a longest range of 4 gives up here (5 > 4), while a range of
    // 5 goes on.
    if (distance - AiGetUnitMovement(unit) > GetWeaponMaxRange(unit, longest, kWeaponSourceAll)) return false;

    // One table shared by all calls and refilled by each, so this method must not be entered again
    // while it runs.
    static std::array<AiCellDistance, kAiPathGridSize> cells{};
    int32_t count = 0;
    if (!MoveCellsByDistance(targetX, targetY, cells, count)) return false;
    uint32_t mask = GetCandidateWeaponMask(entry);
    int32_t best = GetCandidateBestHitChance(entry);
    bool any = false;
    for (int32_t i = 0; i < weapons->GetCount(); ++i) {
        const WeaponRecord* weapon = weapons->GetWeapon(i);
        if (weapon == nullptr || !IsAiWeaponSlot(weapon->slotNumber)) continue;
        const int32_t reach = std::max(GetWeaponMaxRange(unit, weapon, kWeaponSourceAll), static_cast<int32_t>(weapon->maxRange));
        for (int32_t c = 0; c < count; ++c) {
            const AiCellDistance& cell = cells[static_cast<std::size_t>(c)];
            if (cell.distance > reach) break;  // nearest first: no farther cell is within range
            bool struck = false;
            int32_t hitChance = 0;
            {
                // Both questions must be asked inside this block, since they are meant for the
                // tested cell; the unit is back in place before the thresholds are tried.
                const StandOn standing(unit, cell.x, cell.y);
                struck = context.CanStrikeWithSlot(weapon->slotNumber);
                if (struck) hitChance = context.GetHitChance(weapon);
            }
            // A cell that fails does not raise the best chance. The first cell that passes ends
            // the search for this weapon, so its chance is that of the nearest passing cell, not
            // the highest over all cells.
            if (!struck || !TryThresholds(hitChance, threshold, true, mask != 0)) continue;
            mask |= 1u << weapon->slotNumber;
            best = std::max(best, hitChance);
            any = true;
            break;
        }
    }
    SetCandidateWeaponMask(entry, mask);
    SetCandidateBestHitChance(entry, best);
    return any;
}

AiMoveRangeProbe* FindAiMoveRangeProbe() {
    return HeapSingleton<AiMoveRangeProbe>::Exists() ? HeapSingleton<AiMoveRangeProbe>::Get() : nullptr;
}
