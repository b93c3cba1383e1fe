// The label of a spirit command's target type as the spirit windows, the unit search and the ability texts show it:
// one system text per (target side, target scope) pair of the command's spirit row (bytes 33 and 34).
#pragma once
#include <cstdint>
#include <span>

// Copies the label of (side, scope) into the buffer, cut to its size - 1 and terminated. The buffer receives an
// empty string when the pair has no label, when side or scope lies outside 0..3, or when the key has no text; an
// empty buffer is left alone.
void GetSpiritTargetTypeText(std::span<char> out, int32_t side, int32_t scope);
