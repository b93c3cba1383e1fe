// The debug trace: state changes of the main sequence, the start-up steps and a few screens pass a short text
// through here. It has no effect on the game. Tests observe the texts; the debug log (DUN_DEBUG_LOG=1) writes them
// to standard error, one line each, and nothing is written anywhere otherwise.
#pragma once

// Returns 1.
int DebugTrace(const char* text);
// The same with printf formatting (cut at 255 characters); formats only while someone observes or logs.
int DebugTraceF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Null stops observing.
void SetDebugTraceObserver(void (*observer)(const char* text));

// The debug log: on, every trace text also goes to standard error.
void SetDebugLogEnabled(bool on);
bool IsDebugLogEnabled();
// On when the environment variable DUN_DEBUG_LOG is "1", off otherwise.
void InitDebugLogFromEnvironment();
