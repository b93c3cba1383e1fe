// The mouse as the message layer's readers ask it: whether mouse input is on (the input manager's and the mouse
// record's switches), a left press of this frame or a long hold, and whether the pointer lies inside an area of the
// 1920 x 1080 mouse space (bounds excluded).
#pragma once

namespace MtA {

bool IsMouseInputOn();
// The left button pressed this frame with mouse input on, or held longer than 0.3 s.
bool IsLeftPressedOrLongHeld();
bool IsPointerInside(float left, float right, float top, float bottom);

}  // namespace MtA
