// Test control and observation of the save-operations stand-in.
#pragma once
#include "base/main_sequence_state.h"

namespace standin {

// Result of the next operations' polls (-1 at start), the polls each stays running, and the newest slot's kind.
void SetSaveOperationResult(int result, int runningPolls);
void SetSlotSaveKind(int kind);
// Target state of the pending-image apply (the map loop at start).
void SetImageApplyTarget(MainSeq state);
// Operations started so far, in order (up to 32), and their number.
const int* StartedSaveOperations();
int StartedSaveOperationCount();
void ResetSaveOperationsStandIn();

}  // namespace standin
