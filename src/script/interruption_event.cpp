// The main sequence's interruption presentation: a hint scene of the fixed package "700".
#include "script/scenario_flow.h"
#include "script/script_messages.h"

int PrepareInterruptionEvent(int entry) {
    OpenScenePackage700(entry);
    return 0;
}

bool StepInterruptionEvent() { return StepPackage700Scene(); }
