// Stand-in: there is no top scene; it is ready at once and ends at once, going on to the next scenario (49).
#include "intermission/topmenu/top_scene.h"

#include "base/main_sequence_state.h"

void PrepareIntermissionForBonus() {}
int PrepareTopScene(const char*) { return 1; }
bool IsTopSceneReady() { return true; }
void RunTopScene() { SetMainSequence(kSeqNextScenarioStart); }
int PlayImBgm(int, int) { return 0; }
