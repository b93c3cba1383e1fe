// Test control and observation of the unit status display stand-in.
#pragma once

namespace vela::mt {
class Coordinator;
}

namespace standin {

// The display runs for `steps` steps (-1 each), then reports `result`; by default it ends at once with -2.
void SetUnitStatusDisplayResult(int result, int steps);
// The unit the last open started on (null when none since the last reset) and how many opens there were.
vela::mt::Coordinator* LastUnitStatusDisplayUnit();
int UnitStatusDisplayOpenCount();
void ResetUnitStatusDisplayStandIn();

}  // namespace standin
