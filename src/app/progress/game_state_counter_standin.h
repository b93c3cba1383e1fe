// Test control of the game-state counter stand-in.
#pragma once
#include <cstdint>

namespace standin {
void SetGameStateCounter(int32_t value);
}
