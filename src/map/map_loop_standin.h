// Test observation of the map-loop stand-in.
#pragma once

namespace standin {

// The last state given to SetMapSequenceState (-1 when none since the last reset).
int LastMapSequenceState();
void ResetMapLoopStandIn();

}  // namespace standin
