// The save-and-load screens as the title and the game-clear flow open them.
#pragma once

// Opens the save-and-load screen for the clear-data save. Returns 1.
int StartClearDataPrompt();
// True while the screen runs.
bool StepClearDataPrompt();
void ClearDataPromptStub();
// Clears the load screen's step state.
void ResetLoadScreen();
// First call after the reset opens the load screen and returns 0; then 0 while it runs, then 1, 2 or 3 by how it
// ended (3 also when the screen object is missing).
int StepLoadScreen();
void SetLoadScreenMode(int mode);
