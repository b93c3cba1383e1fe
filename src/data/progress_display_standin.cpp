// Stand-in: money, TacP, turn and combo count from the game progress; no DN points, no scenario progress and no
// cursor memory.
#include "data/progress_display.h"

#include "app/progress/game_progress.h"

#include <algorithm>

int32_t GetMoneyCapped() { return std::min(GetGameProgress().money, 99'999'999); }
int32_t GetDnPointCountCapped() { return 0; }
int32_t GetDnPointStatus() { return 0; }
int32_t GetTurnNumberCapped() { return std::min<int32_t>(GetGameProgress().stageTurn, 999); }
int32_t GetTacP() { return GetGameProgress().chips; }
int8_t GetGameStateFlagByte() { return static_cast<int8_t>(GetGameProgress().comboCount); }
int32_t GetScenarioProgressByte() { return 0; }
bool IsCursorMemoryEnabled() { return false; }
