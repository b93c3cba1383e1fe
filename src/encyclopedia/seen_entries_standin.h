// Test controls of the seen-array stand-in.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

namespace standin {
// The view-all switch off, the indexes forgotten (the seen bits live in the system progress record).
void ResetSeenEntries();
void SetEncyclopediaViewAll(bool on);
// The robot's entry index (-1: none); robots without one set have no entry.
void SetRobotEncyclopediaIndex(int32_t robotId, int32_t index);
// Sets the character seen bit of the unit's pilot entry (index below 928), as MarkRobotSeenInEncyclopedia does.
void MarkPilotEntrySeen(const vela::mt::Coordinator* unit);
}  // namespace standin
