// The label of a spirit command's target type (target side x scope) as the map's spirit windows show it.
#pragma once
#include <cstdint>
#include <span>

// Copies the label of (side, scope) into the buffer, cut to its size - 1 and terminated; empty when the pair has no
// label.
void GetSpiritTargetTypeText(std::span<char> out, int32_t side, int32_t scope);
