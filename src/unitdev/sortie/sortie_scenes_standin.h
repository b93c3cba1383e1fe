// The unit-development scenes the mothership menu of the sortie runs for the chosen ship: the upgrade scene and the
// parts equipment scene, each opened with the list of the sortie's ships.
#pragma once
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// Opens the upgrade scene on the unit with the list (null: no list); 1.
int32_t OpenUpgradeSceneWithList(vela::mt::Coordinator* unit, const CoordinatorListMng* list);
// One frame; 1 when the scene is over, else 0.
int32_t StepUpgradeScene();
void OpenPartsSceneWithList(vela::mt::Coordinator* unit, const CoordinatorListMng* list);
// One frame (firstFrame on the frame after opening); 1 when the scene ended, else 0.
int32_t StepPartsSceneForSortie(bool firstFrame);
