// Stand-in: there is no flow chart to show; it closes at once.
#include "script/flow_chart.h"

void InitFlowChartScreen(int) {}
bool UpdateFlowChartScreen() { return true; }
void DestroyFlowChartScreen() {}
