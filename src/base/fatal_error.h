// The one way the program ends on an unrecoverable condition: a message box titled "ERROR", then exit code 1.
// No settings are written and no display mode is restored.
#pragma once

inline constexpr const char* kLoadErrorMessage = "Error loading files! Please reinstall the game!";

[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives the formatted text of a FatalError before anything else happens. A handler that returns lets the process
// end as usual; tests install one that leaves by an exception instead, so a fatal condition becomes a recorded
// failure of the case rather than the end of the test program. Null (the default) is no handler.
using FatalErrorHandler = void (*)(const char* text);
void SetFatalErrorHandler(FatalErrorHandler handler);
