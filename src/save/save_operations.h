// The save manager's operations as the main sequence uses them: started on worker threads, polled each frame.
#pragma once
#include <cstdint>

// Starts operation n (3, 5, 6, 12, 15, 16, 17 are used here; 17 is the load of the selected slot). Non-zero when
// started.
uint8_t StartSaveOperation(int operation);
// 0 while it runs, 1 on success (after its apply step has run), -1 on failure.
int PollSaveOperation();
// The detailed result of the last failed operation (2, 3 or 4).
int GetSaveOperationDetail();
bool IsSaveOperationRunning();
// Makes the slot (1 to 10) with the newest file time the current slot.
void SelectNewestSlot();
void SelectSlot10();
// The kind of the current slot's save: 0 none, 1 or 2 by the save's progress flags.
int GetSlotSaveKind();
// Builds the slot table and preloads the stage-data entries of its list.
void InitSaveSlotTable();
// Main-sequence state 27: runs the pending apply steps of a loaded image, then frees it and sets the target state
// (62 or 58). True when the work has ended.
bool RunPendingImageApply(char* textBuffer);
