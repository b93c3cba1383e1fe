// The new-game mode selection.
#pragma once

int OpenModeSelection();
// 0 or 1 for the two modes, 2 for the extra scenario, 99 when cancelled, other values while it runs.
int StepModeSelection();
void CloseModeSelection();
