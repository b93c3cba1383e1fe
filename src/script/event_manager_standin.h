// Test control of the event-manager stand-in.
#pragma once

namespace standin {

// The event layer skips for the next `frames` event-manager frames (0 at start: it never skips).
void SetEventSkipFrames(int frames);

}  // namespace standin
