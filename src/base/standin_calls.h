// Stand-ins of providers that are not built yet note the calls that matter for the order of a flow (the soft
// reset's teardown, the re-entry steps) here, so tests can check that order. Goes with the last stand-in.
#pragma once

void NoteStandInCall(const char* name);
// Null stops observing.
void SetStandInCallObserver(void (*observer)(const char* name));
