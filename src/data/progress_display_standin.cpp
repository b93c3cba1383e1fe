// Stand-in: no scenario progress.
#include "data/progress_display.h"

int32_t GetScenarioProgressByte() { return 0; }
