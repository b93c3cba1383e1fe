/*
 * Holds one observer callback for the process and passes it each noted name; with none set, notes
 * are dropped.
 */
#include "base/standin_calls.h"

namespace {

void (*g_standInCallObserver)(const char*) = nullptr;

}  // namespace

void NoteStandInCall(const char* name) {
    if (g_standInCallObserver != nullptr) g_standInCallObserver(name);
}

void SetStandInCallObserver(void (*observer)(const char* name)) { g_standInCallObserver = observer; }
