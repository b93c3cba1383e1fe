/*
 * One function tests whether a squad earns the bonus and the other pays it out. The grant repeats
 * neither the action test nor the skill test, so callers must ask HasTacticalWaitBonus first.
 */
#include "rules/units/tactical_wait.h"

#include "data/squads/tag_dun.h"
#include "data/windows/unit_states.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/spirits/unit_commands.h"

namespace {

constexpr int32_t kTacticalWaitSkill = 21;
constexpr int16_t kTacticalWaitSp = 5;
constexpr int32_t kTacticalWaitKinds[2] = {10, 11};

}  // namespace

int32_t HasTacticalWaitBonus(rask::mt::TagDun* tag) {
    if (tag == nullptr || IsTagActionCounterZero(tag)) return 0;
    const vela::mt::Coordinator* unit = tag->Unit();
    return unit != nullptr && PilotHasSkill(unit->pilot, kTacticalWaitSkill) != 0 ? 1 : 0;
}

void GrantTacticalWaitBonus(rask::mt::TagDun* tag) {
    vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr || unit->pilot == nullptr) return;
    AddPilotSp(unit->pilot, kTacticalWaitSp);
    for (int32_t kind : kTacticalWaitKinds) {
        // Each kind gets its own record, which is dropped after the call; the outcome of either
        // command is not passed on.
        UnitCommandRecord record;
        ExecuteUnitCommandOnTarget(tag, unit, unit->pilot, kind, record, nullptr, nullptr, false);
    }
}
