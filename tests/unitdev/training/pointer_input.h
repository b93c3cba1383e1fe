// The pointer of the training scenes' tests: at reference pixels (1920 x 1080), moved there this frame, with or
// without a left click; and its release after the frame.
#pragma once
#include <cstdint>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"

namespace trainingtest {

inline void PointAt(int32_t x, int32_t y, bool click) {
    MouseState& mouse = GetMouseState();
    GetInputManager().enabled = 1;
    mouse.enabled = 1;
    mouse.posX = x;
    mouse.posY = y;
    mouse.moved = 1;
    mouse.buttonsClicked = click ? 1u : 0u;
}

inline void ReleasePointer() {
    MouseState& mouse = GetMouseState();
    mouse.moved = 0;
    mouse.buttonsClicked = 0;
}

}  // namespace trainingtest
