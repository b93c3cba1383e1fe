// What the progress records need of the event layer.
#pragma once
#include <cstdint>

// Sets game flag 0 when the event layer's flag byte is 1, else clears it.
void SyncPlaythroughFlag();
// Reset the 50 event entries: flags only (restart for the next playthrough), or flags and names (new game).
void ResetEventEntryFlags();
void ResetEventEntryNames();
// The scenarios of the story, one cleared bit each (progress bits 0 .. 130).
inline constexpr int kScenarioNodeCount = 131;
// The flag byte of the scenario's entry in the 50 event entries (the cleared-scenario table); -1 when the scenario
// has no entry.
int32_t GetScenarioEntryFlags(const char* scenarioId);
