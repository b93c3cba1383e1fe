// Stand-in: no DN points, no scenario progress and no cursor memory.
#include "data/progress_display.h"

int32_t GetDnPointCountCapped() { return 0; }
int32_t GetDnPointStatus() { return 0; }
int32_t GetScenarioProgressByte() { return 0; }
bool IsCursorMemoryEnabled() { return false; }
