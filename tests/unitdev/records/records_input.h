// Scripted input and heard cues for the record windows' tests: an action pressed this frame (with its auto-repeat
// pulse), the frame's input cleared, and the system cues played since the last look.
#pragma once
#include <cstdint>
#include <vector>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "support/scripted_services.h"

namespace recordstest {

inline void Press(int bit) {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.triggered |= uint64_t{1} << bit;
    input.repeated |= uint64_t{1} << bit;
}

inline void ClearInput() {
    InputManager& input = GetInputManager();
    input.triggered = 0;
    input.repeated = 0;
    MouseState& mouse = GetMouseState();
    mouse.buttonsPressed = 0;
    mouse.moved = 0;
    mouse.wheel = 0;
}

inline std::vector<int> Cues() {
    std::vector<int> cues;
    for (const auto& [bank, cue] : testsupport::Scripted().soundEffects) cues.push_back(cue);
    testsupport::Scripted().soundEffects.clear();
    return cues;
}

}  // namespace recordstest
