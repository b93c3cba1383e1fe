// The encyclopedia's seen bits of robots and the BGM unlocks a unit brings.
#pragma once

namespace vela::mt {
class Coordinator;
}

// Sets the encyclopedia bit of the unit's robot in the system data.
void MarkRobotSeenInEncyclopedia(const vela::mt::Coordinator* unit);
// Unlocks the BGM ids of the unit's data row and of its entries that carry one.
void UnlockUnitBgms(const vela::mt::Coordinator* unit);
