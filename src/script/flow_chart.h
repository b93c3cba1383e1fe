// The scenario flow chart screen, opened from the title's library (mode 0) and from the intermission's system window
// (mode 1): Init, then Update once a frame until it reports the end, then Destroy.
#pragma once

void InitFlowChartScreen(int mode);
// True when closed.
bool UpdateFlowChartScreen();
void DestroyFlowChartScreen();
// The soft reset's step: what the screen holds released, and the screen ended.
void ResetFlowChartScreen();
// The screen's state (0..10; 10 ended), the mode it was opened in and whether it ends by starting a special
// scenario, for tests.
int GetFlowChartScreenState();
int GetFlowChartScreenMode();
bool IsFlowChartStartRequested();
