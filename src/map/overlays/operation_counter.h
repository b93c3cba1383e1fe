// The operation's kill counter (0..9999): battle results raise it by the kills each crew pilot gained, event scripts
// read it as the base of a kill goal. Cleared with the progress data.
#pragma once
#include <cstdint>

inline constexpr uint16_t kOperationCounterMax = 9999;

uint16_t GetOperationCounter();
// counter = min(counter + n, 9999), the sum taken in 16 bits.
void AddOperationCounter(int32_t n);
void ClearOperationCounter();
