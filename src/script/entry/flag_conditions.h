// Game-flag conditions of the event layer: a condition is a pair (flag number, expected value); flags 0 to 1158 are
// game flags, and a condition naming any other number (-1 included) always holds.
#pragma once
#include <cstdint>

// True when every condition i < count holds; stops at the first that fails.
bool AreFlagConditionsMet(const int32_t* flags, const int32_t* values, int count);
bool IsFlagConditionMet(int32_t flag, int32_t value);
// For flags 0 to 1158: sets the game flag for a non-zero value, clears it for zero; other flags do nothing.
void SetGameFlagValue(int32_t flag, int32_t value);
