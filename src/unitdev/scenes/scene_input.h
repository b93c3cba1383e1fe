// The input reads the unit development scenes share: an action pressed or repeating this frame, a left click, a
// pointer move, the wheel, and the pointer in the 1920 x 1080 reference space as x / 960 - 1 and y / 540 - 1.
#pragma once
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"

namespace unitdev_scene {

inline bool Pressed(int bit) { return GetInputManager().IsTriggered(bit); }
inline bool Repeat(int bit) { return GetInputManager().IsRepeated(bit); }
inline bool Clicked() { return (GetMouseState().buttonsClicked & 1u) != 0; }
inline bool Moved() { return GetMouseState().moved != 0; }
inline int32_t Wheel() { return GetMouseState().wheel; }
inline float PointerX() { return static_cast<float>(GetMouseState().posX) / 960.0f - 1.0f; }
inline float PointerY() { return static_cast<float>(GetMouseState().posY) / 540.0f - 1.0f; }

}  // namespace unitdev_scene
