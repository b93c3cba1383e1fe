// The debug trace hook: state changes of the main sequence and a few screens pass a short text through it. It
// returns 1 and has no other effect; tests observe the texts.
#pragma once

int DebugTrace(const char* text);
// Null stops observing.
void SetDebugTraceObserver(void (*observer)(const char* text));
