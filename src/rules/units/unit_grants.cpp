/*
 * Writes two kinds of grant into a target squad or its pilot and into the shared game-state flags,
 * and separately answers whether a pilot's will skill is working and which row a table index
 * names. The grants return nothing, and their game-state flag is raised even when the target was
 * left unchanged.
 */
#include "rules/units/unit_grants.h"

#include "data/master/runtime_build.h"
#include "data/records/data_model_state.h"
#include "data/squads/tag_dun.h"
#include "data/windows/unit_states.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/effects/effect_unit_helpers.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/spirits/spirit_slots.h"

namespace {

constexpr uint32_t kActionCounterOne = 0x08;
constexpr int32_t kWillSkillId = 16;
constexpr int32_t kWillSkillThreshold = 130;
constexpr uint32_t kGroupAbsent = 0x1;

}  // namespace

void GrantExtraAction(rask::mt::TagDun*, rask::mt::TagDun* target) {
    // A squad that still has an action is not given another, so repeated grants do not pile up.
    if (IsTagActionCounterZero(target)) {
        target->State().stateFlags |= kActionCounterOne;
    }
    GetDataModelState().gameStateFlags |= kGameStateExtraAction;
}

void GrantDoubleSpiritEffects(rask::mt::TagDun*, rask::mt::TagDun* target) {
    vela::mt::Coordinator* unit = target != nullptr ? target->Unit() : nullptr;
    if (unit != nullptr && unit->pilot != nullptr) {
        SetSpiritFlag(unit->pilot, 7);
        SetSpiritFlag(unit->pilot, 3);
    }
    GetDataModelState().gameStateFlags |= kGameStateSpiritGranted;
}

int32_t IsWillSkillActive(const PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr || pilot->definition == nullptr) return 0;
    CoordinatorListMng units;
    CollectDirectorUnits(units);
    EffectSubject subject;
    vela::mt::Coordinator* unit = FindUnitByPilotIdForSubject(pilot->definition->pilotId, units, subject);
    int32_t threshold = kWillSkillThreshold;
    if (unit != nullptr) QueryUnitEffectValue(unit, threshold);
    // Will equal to the threshold is enough: at the starting value of 130, will 130 passes and 129
    // fails.
    if (PilotHasSkill(pilot, kWillSkillId) == 0 || pilot->data->will < threshold) return 0;
    // Skill and will do not suffice alone; a pilot found in no unit, or in one without a group,
    // gets 0.
    if (unit == nullptr || unit->group == nullptr) return 0;
    return unit->group->active != 0 && (unit->group->stateWord & kGroupAbsent) == 0 ? 1 : 0;
}

const SkPriRow* GetSkPriRow(int32_t index) {
    SkPriRow* begin = nullptr;
    SkPriRow* end = nullptr;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetSkPriTable(begin, end)) return nullptr;
    // An empty table rejects index 0 too, since end - begin is then 0.
    if (index < 0 || index >= end - begin) return nullptr;
    return begin + index;
}
