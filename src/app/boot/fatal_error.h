// The one way the program ends on an unrecoverable condition: a message box titled "ERROR", then exit code 1.
// No settings are written and no display mode is restored.
#pragma once

inline constexpr const char* kLoadErrorMessage = "Error loading files! Please reinstall the game!";

[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
