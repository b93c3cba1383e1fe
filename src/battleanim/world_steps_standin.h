// Test control of the world steps' stand-in.
#pragma once

namespace standin {

// Frames the act-building step waits before it closes the playback (0 at start).
void SetActLength(int frames);
void ResetWorldStepsStandIn();

}  // namespace standin
