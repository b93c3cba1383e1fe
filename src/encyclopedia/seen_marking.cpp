/*
 * Marks a unit's pilot or robot as seen in the encyclopedia. The unit's record gives an id, the id
 * gives an entry index, and the index is the bit to set; a missing record or an index of -1 ends
 * the path with nothing set.
 */
#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "data/scenario/scenario_table.h"
#include "encyclopedia/robot_seen.h"
#include "encyclopedia/seen_bits.h"
#include "encyclopedia/seen_entries.h"

void MarkCharacterSeenInEncyclopedia(const vela::mt::Coordinator* unit) {
    const PilotData* data = vela::mt::PilotRecordOf(unit);
    if (data == nullptr || data->nameRecord == nullptr) return;
    const int32_t pilotId = vela::mt::Coordinator::GetPilotId(unit);
    const int32_t index = GetEncyclopediaIndexOfPilot(pilotId);
    if (index == -1) return;
    if (pilotId == kBonusExcludedPilotId && IsBonusScenarioCode(nullptr)) return;
    seen_bits::Set(seen_bits::CharacterBits(), index);
}

bool MarkRobotSeenInEncyclopedia(const vela::mt::Coordinator* unit, const RobotObject** robot) {
    const RobotObject* object = unit != nullptr ? unit->robot : nullptr;
    // Written before the checks, so the caller receives the object, or null, even when the result
    // is false.
    if (robot != nullptr) *robot = object;
    if (object == nullptr || object->definition == nullptr) return false;
    const int32_t index = GetEncyclopediaIndexOfRobot(object->definition->robotId);
    if (index == -1) return false;
    seen_bits::Set(seen_bits::RobotBits(), index);
    return true;
}
