// Test controls of the intermission-flags stand-in.
#pragma once

#include <cstdint>

namespace standin {
// Clears the flags and the text-table entries.
void ResetImFlags();
// A key of the scene text table with its text and value.
void SetTextTableEntry(const char* key, const char* text, int32_t value);
}
