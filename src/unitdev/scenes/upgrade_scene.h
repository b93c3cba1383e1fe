// The upgrade scene: the player spends money on a unit's robot, raising its five stat levels and its weapon level
// row by row, sees the values after and the total cost, and pays for every pending row at once. Reaching level 5
// in all stats grants the robot's custom bonus; reaching 10 lets it choose one full custom bonus out of eight.
// The scene is a window set whose window callbacks take the input; all of its state is one static record.
#pragma once
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// The sortie menu's entry: the list is copied into the top scene's unit list 1 (cursor on the unit) and the scene is
// set up on the unit with that list (no list: none); returns 1.
int32_t OpenUpgradeSceneWithList(vela::mt::Coordinator* unit, CoordinatorListMng* list);
// The sortie menu's frame: 1 once the scene is over (the top scene's unit list cleared), 0 while it runs.
int32_t StepUpgradeScene();
