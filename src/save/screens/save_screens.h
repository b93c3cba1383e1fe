// The save-and-load screens as the title and the game-clear flow open them.
#pragma once

// The game-clear save prompt: opens the save-and-load flow for a stage save (mode 0x4210). Returns 1.
int StartClearDataPrompt();
// True while the prompt runs: the flow, then the question whether to go back to the title (its second answer opens
// the flow again), then about 29 frames after the question closed.
bool StepClearDataPrompt();
// Called once the prompt has ended; nothing to do.
void ClearDataPromptStub();
// Clears the load screen's step state.
void ResetLoadScreen();
// First call after the reset opens the load screen (mode 0x1220) and returns 0; then 0 while it runs, 1 once a slot
// was loaded, 3 when the player left it (or no screen exists); 0 after a load that failed, and 3 on the next call.
int StepLoadScreen();
// The mode word of the save screens (the title's load stores 0).
void SetLoadScreenMode(int mode);
int GetLoadScreenMode();

// Every save screen back to its start: no flow, an empty slot list, no message box, the load screen and the
// game-clear prompt and the map-save dialog reset (start-up and tests).
void ResetSaveScreens();
