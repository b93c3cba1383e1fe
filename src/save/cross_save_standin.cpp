// Stand-in: no cross-save storage, so no interval runs.
#include "save/cross_save.h"

#include "base/standin_calls.h"

int GetAccessCooldownSeconds() { return 0; }
bool PostAccessIntervalNotice() { return false; }
void ResetCrossSaveStateAtStart() {}
void ResetCrossSaveState() { NoteStandInCall("ResetCrossSaveState"); }
