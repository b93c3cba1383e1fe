// The input reads the unit development scenes share: an action pressed or repeating this frame, a left click, a
// pointer move, the wheel, and the pointer in the 1920 x 1080 reference space as x / 960 - 1 and y / 540 - 1.
#pragma once
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "base/design_screen.h"

namespace unitdev_scene {

inline bool Pressed(int bit) { return GetInputManager().IsTriggered(bit); }
inline bool Repeat(int bit) { return GetInputManager().IsRepeated(bit); }
inline bool Clicked() { return (GetMouseState().buttonsClicked & 1u) != 0; }
inline bool Moved() { return GetMouseState().moved != 0; }
inline int32_t Wheel() { return GetMouseState().wheel; }
inline float PointerX() { return DesignXToSkinCentred(static_cast<float>(GetMouseState().posX)); }
inline float PointerY() { return DesignYToSkinCentred(static_cast<float>(GetMouseState().posY)); }

}  // namespace unitdev_scene
