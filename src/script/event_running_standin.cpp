// Stand-in: no event runs unless a test says so.
#include "script/event_running.h"

#include "script/event_running_standin.h"

namespace {
bool g_eventRunning = false;
}

bool IsEventRunning() { return g_eventRunning; }

namespace standin {
void SetEventRunning(bool running) { g_eventRunning = running; }
}  // namespace standin
