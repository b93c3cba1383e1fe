/*
 * Forwards each text to one optional observer and returns 1 whether or not one is set.
 */
#include "app/debug_trace.h"

namespace {

void (*g_debugTraceObserver)(const char*) = nullptr;

}  // namespace

int DebugTrace(const char* text) {
    if (g_debugTraceObserver != nullptr) g_debugTraceObserver(text);
    return 1;
}

void SetDebugTraceObserver(void (*observer)(const char* text)) { g_debugTraceObserver = observer; }
