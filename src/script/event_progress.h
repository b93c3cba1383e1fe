// What the progress records need of the event layer.
#pragma once
#include <cstdint>

// Sets game flag 0 when the event layer's flag byte is 1, else clears it.
void SyncPlaythroughFlag();
// The scenarios of the story, one cleared bit each (progress bits 0 .. 130).
inline constexpr int kScenarioNodeCount = 131;
