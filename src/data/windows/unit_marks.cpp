// The marks and skills of a unit that decide whether it may act on its own.
#include "data/unit_marks.h"

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/unit_rules.h"

bool IsUnitGroupByte12Bit0(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->group != nullptr && (unit->group->stateWord & 1u) != 0;
}

bool IsUnitTagByte100Set(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->owner != nullptr && unit->owner->State().stageFlag100 != 0;
}

int32_t GetUnitPilotSkill(const vela::mt::Coordinator* unit, int32_t key) {
    return unit != nullptr ? PilotHasSkill(unit->pilot, key) : 0;
}
