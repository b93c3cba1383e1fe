// Stand-in: there is no save manager, so every operation starts and fails (no save data); no slot holds a save.
// A successful load of the selected slot (operation 17), which tests can ask for, posts the soft reset of a loaded
// image (reason 11) as the save manager's apply step does.
#include "save/save_operations.h"
#include "save/save_operations_standin.h"

#include "base/main_sequence_state.h"
#include "app/flow/soft_reset.h"
#include "base/standin_calls.h"

#include <array>

namespace {

int g_standInSaveResult = -1;
int g_standInSaveRunningPolls = 0;
int g_standInSavePolls = 0;
int g_standInSaveCurrent = 0;  // operation being run, 0 none
int g_standInSlotKind = 0;
MainSeq g_standInApplyTarget = kSeqMapLoop;
std::array<int, 32> g_standInSaveStarted{};
int g_standInSaveStartedCount = 0;

}  // namespace

void standin::SetSaveOperationResult(int result, int runningPolls) {
    g_standInSaveResult = result;
    g_standInSaveRunningPolls = runningPolls;
}

void standin::SetSlotSaveKind(int kind) { g_standInSlotKind = kind; }
void standin::SetImageApplyTarget(MainSeq state) { g_standInApplyTarget = state; }
const int* standin::StartedSaveOperations() { return g_standInSaveStarted.data(); }
int standin::StartedSaveOperationCount() { return g_standInSaveStartedCount; }

void standin::ResetSaveOperationsStandIn() {
    g_standInSaveResult = -1;
    g_standInSaveRunningPolls = 0;
    g_standInSavePolls = 0;
    g_standInSaveCurrent = 0;
    g_standInSlotKind = 0;
    g_standInApplyTarget = kSeqMapLoop;
    g_standInSaveStarted.fill(0);
    g_standInSaveStartedCount = 0;
}

uint8_t StartSaveOperation(int operation) {
    if (g_standInSaveStartedCount < static_cast<int>(g_standInSaveStarted.size())) {
        g_standInSaveStarted[static_cast<std::size_t>(g_standInSaveStartedCount++)] = operation;
    }
    g_standInSaveCurrent = operation;
    g_standInSavePolls = 0;
    return 1;
}

int PollSaveOperation() {
    if (g_standInSaveCurrent == 0) return -1;
    if (g_standInSavePolls++ < g_standInSaveRunningPolls) return 0;
    const int operation = g_standInSaveCurrent;
    g_standInSaveCurrent = 0;
    if (g_standInSaveResult == 1 && operation == 17) PostSoftResetReason(11);
    return g_standInSaveResult;
}

int GetSaveOperationDetail() { return 2; }
bool IsSaveOperationRunning() { return g_standInSaveCurrent != 0; }
void SelectNewestSlot() {}
void SelectSlot10() {}
int GetSlotSaveKind() { return g_standInSlotKind; }
void InitSaveSlotTable() { NoteStandInCall("InitSaveSlotTable"); }

bool RunPendingImageApply(char*) {
    SetMainSequence(g_standInApplyTarget);
    return true;
}
