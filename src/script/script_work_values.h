// The event scripts' local work values 0 to 63: numbers, packed cells or rectangles that a stage's scripts keep
// between events. Values 0, 1 and 2 are also what message placeholders show.
#pragma once
#include <cstdint>

inline constexpr int kScriptWorkValueCount = 64;

// Work value 0..63; 0 for any other index.
int32_t GetScriptWorkValue(int index);
