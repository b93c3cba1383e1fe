// The parts equipment scene: the player puts optional parts into a unit's part slots and takes them out, with a
// preview of how the unit changes; a part of which every copy is in use can be taken from a unit that holds it.
// In marking mode the scene lists every unit that carries parts so that the marked ones are stripped in one step.
#pragma once
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// The sortie menu's entry: the list is copied into the top scene's unit list 1 (cursor on the unit), the scene's
// player-unit list is filled and the scene is set up on the unit (entry kind 3).
void OpenPartsSceneWithList(vela::mt::Coordinator* unit, CoordinatorListMng* list);
// The sortie menu's frame (firstFrame on the frame after opening): 1 once the scene is over (the top scene's unit
// list cleared), 0 while it runs. Previous / Next step through the top scene's unit list.
int32_t StepPartsSceneForSortie(bool firstFrame);
