// What the progress records need of the event layer.
#pragma once
#include <cstdint>

// The scenarios of the story, one cleared bit each (progress bits 0 .. 130).
inline constexpr int kScenarioNodeCount = 131;
