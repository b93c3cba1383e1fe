// The game-flag words as the scenario layer reads them.
#pragma once
#include <cstdint>

// Bit `bit` (0..15) of game-flag word `word` (0 or 1); 0 outside the flags.
int32_t GetScenarioFlagBit(int32_t word, int32_t bit);
// True while the script layer hides the current scenario's title.
bool IsCurrentTitleHidden();
