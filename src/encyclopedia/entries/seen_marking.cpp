/*
 * Turns a unit or a pilot id into an encyclopedia index and sets that bit in the character or
 * robot array. Both character paths require a name record and then share MarkPilotCharacter; the
 * robot path takes its id from the unit's robot definition.
 */
#include "data/coordinator.h"
#include "data/pilot_names.h"
#include "data/records/unit_objects.h"
#include "data/scenario/scenario_table.h"
#include "data/services/robot_seen.h"
#include "encyclopedia/entries/seen_bits.h"
#include "data/services/seen_entries.h"

namespace {

// Marks the character of a pilot that has a name record: false when it has no index or is kept out.
bool MarkPilotCharacter(int32_t pilotId) {
    const int32_t index = GetEncyclopediaIndexOfPilot(pilotId);
    if (index == -1) return false;
    if (pilotId == kBonusExcludedPilotId && IsBonusScenarioCode(nullptr)) return false;
    seen_bits::Set(seen_bits::CharacterBits(), index);
    // Set ignores an index beyond the array, so reading the bit back makes such an index answer
    // false.
    return seen_bits::Test(seen_bits::CharacterBits(), index);
}

}  // namespace

void MarkCharacterSeenInEncyclopedia(const vela::mt::Coordinator* unit) {
    const PilotData* data = vela::mt::PilotRecordOf(unit);
    if (data == nullptr || data->nameRecord == nullptr) return;
    MarkPilotCharacter(vela::mt::Coordinator::GetPilotId(unit));
}

bool MarkPilotSeenInEncyclopedia(int32_t pilotId) {
    if (pilotId == -1) return false;
    const PilotNameRecord* names = FindPilotNameRecord(pilotId);
    // A record carrying another id counts as none.
    if (names == nullptr || names->pilotId != pilotId) return false;
    return MarkPilotCharacter(pilotId);
}

bool MarkRobotSeenInEncyclopedia(const vela::mt::Coordinator* unit, const RobotObject** robot) {
    const RobotObject* object = unit != nullptr ? unit->robot : nullptr;
    // Written before the checks, so the caller gets the robot or null even when the answer is
    // false.
    if (robot != nullptr) *robot = object;
    if (object == nullptr || object->definition == nullptr) return false;
    const int32_t index = GetEncyclopediaIndexOfRobot(object->definition->robotId);
    if (index == -1) return false;
    seen_bits::Set(seen_bits::RobotBits(), index);
    return true;
}
