// Control of the keyword executor stand-in: tests place keywords in its slots.
#pragma once
#include <cstdint>

namespace standin {

void SetKeywordSlot(int32_t n, int32_t state, float x);
// Every slot back to waiting (state 1) at x 0.
void ResetKeywordSlots();

}  // namespace standin
