// The game-flow services the main sequence steps: the boot save-data check, continue, the title's load, the
// clear-data prompt, the interruption sequence and the bonus-scenario check (each a start and a per-frame step),
// the event-layer tick, the resets of the game-flow state, and thin wrappers over system messages and the soft
// reset.
#pragma once
#include <cstdint>

// Boot save-data check: 0 while it runs, then 1 (last operation succeeded) or 3 (failed).
void ResetBootSaveCheck();
int StepBootSaveCheck();

// Continue: the load of the selected slot. The start is false when the operation could not start; the step
// reports 0 while it runs, 1 success, 3 failure (after the notice that tells the player why was closed).
bool ContinueStart();
int ContinueStep();

// The title's load: the load screen, or the cross-save notice while the access interval runs. The step reports 0
// while it runs, 5 (loaded), 6 or 7 (back to the title).
void TitleLoadStart();
int TitleLoadStep();

// Interruption sequence: 0 while it runs, 1 when done.
void ResetInterruptionSequence();
int StepInterruptionSequence();

// Bonus-scenario check: 0 while it runs, 1 when done.
void ResetBonusCheck();
int StepBonusCheck();

// Set by the event layer when a script fails; the next tick enters the system-error hold.
void SetEventLayerErrorFlag(uint8_t value);
uint8_t GetEventLayerErrorFlag();
// The event layer after the state step: the event manager's frame, the skip input; an error flagged by the event
// layer enters state 77 and clears the flag.
void EventLayerTick();

void ResetGameFlowServices();
void ResetGameFlowForSoftReset();

// Stores the low byte of value as the soft-reset lock.
void SetSoftResetLock(int32_t value);
// Opens the lock, then posts the reason.
void RequestSoftReset(uint32_t reason);

bool IsSystemMessageClosed();
// 0 false, 1 and 2 whether a system message is shown, other kinds true.
bool IsMessageBusyByKind(int kind);
// 2 when bit 1 of the flags is set and the cross-save interval still runs, else 0.
int GetSaveBanReason(uint32_t flags);

// The id groups a tag-list script command looks ids up in: a null-ended list of id lists, each ended by -1.
// Returns the first group that holds `id`, or null (always for -1, which ends every group). The built-in list holds
// no group (see docs/glossary.md); the form with a list is for callers that bring their own.
const int32_t* FindIdGroup(int32_t id);
const int32_t* FindIdGroupIn(const int32_t* const* groups, int32_t id);

// The map's target-list overlay: the list it shows, its scale and its flags (bit 0: active).
inline constexpr uint32_t kTargetListOverlayActive = 1;
struct TargetListOverlay {
    float scale = 1.0f;
    const void* list = nullptr;
    uint32_t flags = 0;
};
// Scale 1.0, no list, flags 0.
void ResetTargetListOverlay();
// Shows `list`: stores it and marks the overlay active.
void ShowTargetListOverlay(const void* list);
const TargetListOverlay& GetTargetListOverlay();
