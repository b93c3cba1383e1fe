// Stand-in: no interruption presentation exists; it ends at once.
#include "script/scenario_flow.h"

int PrepareInterruptionEvent(int) { return 0; }
bool StepInterruptionEvent() { return false; }
