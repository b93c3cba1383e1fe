/*
 * Maps each event number to two stage-local flags, ready and started, and checks the range first
 * so that no number reaches a neighbouring flag.
 */
#include "script/flow/event_flags.h"

#include "script/flow/local_flags.h"

namespace {

int32_t g_savedTurn = 0;

}  // namespace

bool IsEventNumber(int32_t number) { return number >= 0 && number < kEventNumberCount; }

bool IsEventReady(int32_t number) { return IsEventNumber(number) && GetLocalFlag(kEventReadyFlagBase + number) != 0; }

bool IsEventStarted(int32_t number) {
    return IsEventNumber(number) && GetLocalFlag(kEventStartedFlagBase + number) != 0;
}

void MarkEventReady(int32_t number) {
    if (IsEventNumber(number)) SetLocalFlag(kEventReadyFlagBase + number, true);
}

void MarkEventStarted(int32_t number) {
    if (!IsEventNumber(number)) return;
    // Started implies ready: event 5 sets flags 453 and 709.
    SetLocalFlag(kEventReadyFlagBase + number, true);
    SetLocalFlag(kEventStartedFlagBase + number, true);
}

int32_t GetSavedTurn() { return g_savedTurn; }
void SetSavedTurn(int32_t turn) { g_savedTurn = turn; }
