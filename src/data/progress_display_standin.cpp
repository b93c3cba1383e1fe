// Stand-in: no DN points, no scenario progress and no cursor memory; the money earned is the progress record's
// running total.
#include "data/progress_display.h"

#include "app/progress/game_progress.h"

#include <algorithm>

int32_t GetDnPointCountCapped() { return 0; }
int32_t GetDnPointStatus() { return 0; }
int32_t GetScenarioProgressByte() { return 0; }
bool IsCursorMemoryEnabled() { return false; }
int32_t GetMoneyEarnedCapped() { return std::min(GetGameProgress().stageMoneyGain, 99'999'999); }
