// The input manager and the mouse record as a case found them, given back when the case ends: a case that presses
// actions switches input on and leaves the frame's bits, which a later case would otherwise read as the player's.
// Held as a fixture member, it is taken before SetUp and given back after TearDown.
#pragma once
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"

namespace testsupport {

class KeptInput {
public:
    KeptInput() : input_(GetInputManager()), mouse_(GetMouseState()) {}
    ~KeptInput() {
        GetInputManager() = input_;
        GetMouseState() = mouse_;
    }
    KeptInput(const KeptInput&) = delete;
    KeptInput& operator=(const KeptInput&) = delete;

private:
    InputManager input_;
    MouseState mouse_;
};

}  // namespace testsupport
