// Stand-in: no stage or presentation exists. The restart and the game-over follow-up go where the caller expects
// (52; 49, the next scenario), and the presentation ends at once.
#include "script/scenario_flow.h"

#include "base/main_sequence_state.h"
#include "base/standin_calls.h"

void RestartStageAfterReset() {
    NoteStandInCall("RestartStageAfterReset");
    SetMainSequence(kSeqSameScenarioStart);
}

void GameOverFollowUp() {
    NoteStandInCall("GameOverFollowUp");
    SetMainSequence(kSeqNextScenarioStart);
}

int PrepareInterruptionEvent(int) { return 0; }
bool StepInterruptionEvent() { return false; }
