// The mouse as the custom BGM chooser and its dialogs read it: the position normalised about the screen's centre
// (x / 960 - 1, y / 540 - 1 of the 1920 x 1080 reference), and the frame's left press, motion and wheel, each only
// while the mouse is active.
#pragma once
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "base/design_screen.h"

#include <cstdint>

namespace chooserpointer {

struct Pointer {
    float x = 0;
    float y = 0;
    bool active = false;
    bool click = false;
    bool moved = false;
    int32_t wheel = 0;  // positive up
};

inline Pointer Read() {
    const MouseState& mouse = GetMouseState();
    Pointer p;
    const SkinSpacePoint at = DesignToSkinCentred(static_cast<float>(mouse.posX), static_cast<float>(mouse.posY));
    p.x = at.x;
    p.y = at.y;
    p.active = mouse.enabled != 0 && GetInputManager().enabled != 0;
    p.click = p.active && (mouse.buttonsPressed & 1u) != 0;
    p.moved = p.active && mouse.moved != 0;
    p.wheel = p.active ? mouse.wheel : 0;
    return p;
}

// Strictly inside the open interval.
inline bool Within(float value, float low, float high) { return value > low && value < high; }

// The page arrows of the chooser's lists: y in (-0.885, -0.785), the previous page at x in (0.7, 0.785), the next
// at x in (0.91, 0.995). -1, +1 or 0.
inline int PageArrowAt(const Pointer& p) {
    if (!Within(p.y, -0.885f, -0.785f)) return 0;
    if (Within(p.x, 0.7f, 0.785f)) return -1;
    if (Within(p.x, 0.91f, 0.995f)) return 1;
    return 0;
}

}  // namespace chooserpointer
