// Scripted input for the message layer's tests: the input manager's actions pressed this frame and held, as a frame's
// input update would leave them.
#pragma once
#include <cstdint>

#include "app/input/input_manager.h"

namespace testsupport {

inline uint64_t ActionBit(int action) { return uint64_t{1} << action; }

inline void PressActions(uint64_t triggered, uint64_t held = 0) {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.triggered = triggered;
    input.held = held;
}

}  // namespace testsupport
