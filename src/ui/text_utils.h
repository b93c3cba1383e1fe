// Small text utilities of the UI layer.
#pragma once
#include <cstddef>

// Textured mode, default text style, colour operation 1, all seven size values = size, the style entry selected.
void ResetTextStyleWithSize(int glyphSize, int styleEntry);
// The text with its half-width characters turned into full-width ones, in the caller's buffer (null: a shared
// 512-byte buffer).
const char* ToFullWidth(const char* text, char* buffer, std::size_t size);
