// The scenario flow chart screen opened from the title's library.
#pragma once

void InitFlowChartScreen(int mode);
// True when closed.
bool UpdateFlowChartScreen();
void DestroyFlowChartScreen();
