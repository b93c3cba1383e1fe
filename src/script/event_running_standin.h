// Test control of the event-running stand-in.
#pragma once

namespace standin {
void SetEventRunning(bool running);
}
