/*
 * Answers the AI's questions about units by passing them to rules that work on squads. A unit's
 * squad is its owner pointer, so the functions check units and owners before they call a squad
 * rule and give false or 0 when one is missing; CanReachTarget instead falls back to a test on the
 * units themselves. The collecting functions fill a fixed array on the stack first and then copy
 * units from it into the caller's list.
 */
#include "data/roster/wrap_rule_services.h"

#include <array>
#include <span>
#include <vector>

#include "data/ai/ai_flag_word.h"
#include "data/providers/battle_evaluation.h"
#include "data/coordinator.h"
#include "data/roster/roster_services.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/unit_rules.h"

namespace vela::mt {

namespace {

using rask::mt::TagDun;

// Both sides must pass: the attacker with its robot and the target with its own.
bool BothHold(Coordinator* unit, RobotObject* robot, Coordinator* target, RobotObject* targetRobot) {
    return UnitHoldsRobot(unit, robot) && UnitHoldsRobot(target, targetRobot);
}

// Collects the tags that are not empty and relinks their units, which can change the owner
// pointers that callers read afterwards.
void RebuildSquads() {
    std::vector<TagDun*> tags;
    rask::mt::TagManagerDun::Instance()->CollectNonEmpty(tags);
    rask::mt::RelinkSquadUnits(tags);
}

// The target squads of the unit's squad; 0 without unit or squad.
int32_t ListTargetSquads(Coordinator* unit, int32_t index, int32_t moved, int32_t highlight,
                         std::span<TagDun*> out) {
    if (unit == nullptr || unit->owner == nullptr) return 0;
    return ListUsableWeaponTargets(unit->owner, unit, index, moved, nullptr, out, highlight != 0);
}

}  // namespace

bool CanReachTarget(Coordinator* unit, Coordinator* target, int32_t index) {
    if (unit != nullptr && target != nullptr && unit->owner != nullptr && target->owner != nullptr) {
        // The rule returns a code, and only 1 counts as reached.
        return IsTargetInReach(unit->owner, unit, index, target->owner, nullptr) == 1;
    }
    // Reached whenever a squad is missing on either side, so units without an owner still get an
    // answer.
    return IsTargetInWeaponRange(unit, target, index);
}

bool TestReach(Coordinator* unit, int32_t index, int32_t moved) {
    if (unit == nullptr || unit->owner == nullptr) return false;
    const int32_t useKind = IsAiDestinationDecided() ? kUseOwnAttack : kUseCounter;
    return CanUseWeaponOnAnyTarget(unit->owner, unit, index, moved, useKind, nullptr) == 1;
}

int32_t SimulateBattle(Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon, Coordinator* target,
                       RobotObject* targetRobot, int32_t mode) {
    if (unit == nullptr || robot == nullptr || weapon == nullptr || target == nullptr || targetRobot == nullptr) {
        return 0;
    }
    // The links may be stale, so a failed test triggers one rebuild and one retry. The owners are
    // read only after this block, so the evaluation sees the relinked squads.
    if (!BothHold(unit, robot, target, targetRobot)) {
        RebuildSquads();
        if (!BothHold(unit, robot, target, targetRobot)) return 0;
    }
    return EvaluateSquadBattle(unit->owner, unit, robot, weapon, target->owner, target, targetRobot, mode);
}

int32_t EvaluateAttack(Coordinator* unit, Coordinator* target, const WeaponRecord* weapon) {
    if (unit == nullptr || target == nullptr || !unit->HasRobotAndPilot() || !target->HasRobotAndPilot()) return 0;
    const int32_t value = EvaluateUnitAttack(unit, unit->robot, weapon, target, target->robot, 0);
    // Negative results become 0, so callers can't tell a bad attack from one that could not be
    // evaluated: -5 and a missing pilot both give 0.
    return value < 0 ? 0 : value;
}

bool CollectMapWeaponTargets(Coordinator* unit, Coordinator* target, int32_t value, CoordinatorListMng& list) {
    // Cleared before the checks, so a call that returns false early leaves an empty list rather
    // than the previous targets.
    list.Clear();
    if (unit == nullptr || target == nullptr || unit->owner == nullptr || target->owner == nullptr) return false;
    std::array<Coordinator*, kMapWeaponTargetRows> rows{};
    const int32_t n = ComputeMapWeaponTargetRows(unit->owner, target->owner, value, rows);
    bool any = false;
    // The count is also held against the array size, so a larger n can't read past the rows; empty
    // rows are skipped.
    for (int32_t i = 0; i < n && i < kMapWeaponTargetRows; ++i) {
        // Append stands left of ||, because the other way round the first success would
        // short-circuit and the later units would never be appended.
        if (Coordinator* hit = rows[static_cast<size_t>(i)]; hit != nullptr) any = list.Append(hit) || any;
    }
    return any;
}

bool CollectTargetsOfSquad(Coordinator* unit, int32_t index, int32_t moved, int32_t highlight,
                           CoordinatorListMng& list) {
    std::array<TagDun*, kMaxCollectedSquads> squads{};
    const int32_t n = ListTargetSquads(unit, index, moved, highlight, squads);
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        // A squad without a first unit adds nothing, so the result can be false although squads
        // were found.
        if (Coordinator* first = squads[static_cast<size_t>(i)]->Unit(); first != nullptr) {
            any = list.Append(first) || any;
        }
    }
    return any;
}

bool HasTargetsOfSquad(Coordinator* unit, int32_t index, int32_t moved, int32_t highlight) {
    // The squads themselves are dropped, but the array is needed as room for the listing, and a
    // nonzero highlight is still passed on.
    std::array<TagDun*, kMaxCollectedSquads> squads{};
    return ListTargetSquads(unit, index, moved, highlight, squads) > 0;
}

bool AreSquadsRelated(const Coordinator* unit, const Coordinator* other) {
    if (unit == nullptr || other == nullptr || unit->owner == nullptr || other->owner == nullptr) return false;
    return IsRelatedUnit(unit->owner, other->owner);
}

}  // namespace vela::mt
