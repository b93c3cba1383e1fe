/*
 * Answers left-button and pointer-position questions from the shared input manager and mouse
 * state.
 */
#include "dialogue/state/mouse_queries.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"

namespace MtA {

bool IsMouseInputOn() { return GetInputManager().mouseEnabled != 0 && GetMouseState().enabled != 0; }

bool IsLeftPressedOrLongHeld() {
    const MouseState& mouse = GetMouseState();
    // The input switches are checked here for the fresh press only, not for the long hold.
    return (IsMouseInputOn() && (mouse.buttonsPressed & 1u) != 0) || mouse.IsButtonLongHeld(0);
}

bool IsPointerInside(float left, float right, float top, float bottom) {
    const MouseState& mouse = GetMouseState();
    const auto x = static_cast<float>(mouse.posX);
    const auto y = static_cast<float>(mouse.posY);
    // The edges count as outside: with left at 10, x = 10 fails.
    return x > left && x < right && y > top && y < bottom;
}

}  // namespace MtA
