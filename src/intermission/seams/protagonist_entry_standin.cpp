// Stand-in: there is no entry screen; the protagonist chosen at start-up keeps its default names, which are
// committed at once (main-sequence state 43).
#include "intermission/seams/protagonist_entry.h"

#include "base/main_sequence_state.h"

int CreateProtagonistEntry() { return 0; }

int RunProtagonistEntry(char*) {
    SetMainSequence(kSeqFirstScenarioStart);
    return 0;
}
