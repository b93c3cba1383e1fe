// Stand-in: the upgrade and parts equipment scenes open nothing and end at their first step.
#include "unitdev/sortie/sortie_scenes_standin.h"

int32_t OpenUpgradeSceneWithList(vela::mt::Coordinator*, const CoordinatorListMng*) { return 1; }
int32_t StepUpgradeScene() { return 1; }
void OpenPartsSceneWithList(vela::mt::Coordinator*, const CoordinatorListMng*) {}
int32_t StepPartsSceneForSortie(bool) { return 1; }
