// Marking the characters and robots of units as seen in the encyclopedia.
#pragma once
#include <cstdint>

struct RobotObject;

namespace vela::mt {
class Coordinator;
}

// Sets the character seen bit of the unit's pilot (its encyclopedia index, when below 928). Nothing is marked
// without unit, pilot, runtime record, name record or index, nor for the pilot kept out of bonus scenarios
// (kBonusExcludedPilotId) while a bonus scenario is current.
void MarkCharacterSeenInEncyclopedia(const vela::mt::Coordinator* unit);
// The same rules for a pilot id that has its own name record, with no unit: true when the bit is set afterwards.
bool MarkPilotSeenInEncyclopedia(int32_t pilotId);
// Sets the robot seen bit of the unit's robot (its encyclopedia index, when below 784). `robot`, when given,
// receives the unit's robot object (null without unit). False without robot object, definition or index; true
// otherwise, also for an index of 784 or more.
bool MarkRobotSeenInEncyclopedia(const vela::mt::Coordinator* unit, const RobotObject** robot = nullptr);

// The pilot whose character is not marked while a bonus scenario is current.
inline constexpr int32_t kBonusExcludedPilotId = static_cast<int32_t>(0xC8F0041Au);
