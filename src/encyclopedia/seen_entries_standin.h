// Test controls of the stand-in of the encyclopedia indexes and the view-all switch.
#pragma once
#include <cstdint>

namespace standin {
// The view-all switch off, the indexes forgotten (the seen bits live in the system progress record).
void ResetSeenEntries();
void SetEncyclopediaViewAll(bool on);
// The robot's entry index (-1: none); robots without one set have no entry.
void SetRobotEncyclopediaIndex(int32_t robotId, int32_t index);
}  // namespace standin
