// The event numbers' stage-local flags (0 to 255: ready flag 448 + n and started flag 704 + n among the local flags)
// and the event layer's saved turn. A number outside 0 to 255 is never ready or started and is never marked.
#pragma once
#include <cstdint>

inline constexpr int32_t kEventNumberCount = 256;

bool IsEventNumber(int32_t number);
bool IsEventReady(int32_t number);
bool IsEventStarted(int32_t number);
void MarkEventReady(int32_t number);
// Marks the event ready and started.
void MarkEventStarted(int32_t number);

// The turn a script saved (SC_EVENT_TURN_SET); lives for the process.
int32_t GetSavedTurn();
void SetSavedTurn(int32_t turn);
