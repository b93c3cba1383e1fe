// Small drawing pieces the unit-editing scenes' panes share: a dimmed stretch, a key hint, the robot and pilot
// names with their no-object texts.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "draw2d/skin/skin.h"

class PaneDrawContext;

namespace scenepanes {

// Everything drawn while it lives has its alpha scaled by alpha / 255 (nothing when `param` is null).
class AlphaScope {
public:
    AlphaScope(DrawParam* param, uint16_t alpha);
    ~AlphaScope();
    AlphaScope(const AlphaScope&) = delete;
    AlphaScope& operator=(const AlphaScope&) = delete;

private:
    DrawParam* param_;
    uint32_t flags_ = 0;
    uint16_t alpha_ = 0;
};

// The program sub-part n drawn with the key glyph of the action.
void DrawKeyHint(PaneDrawContext& ctx, int32_t action, int n);
// The robot's name, or "BTKW_DISPNAME_NOROBOT" without robot definition.
const char* RobotNameOrNone(const vela::mt::Coordinator* unit);
// The pilot's name, or "BTKW_DISPNAME_NOPILOT" without pilot.
const char* PilotNameOrNone(const vela::mt::Coordinator* unit);

}  // namespace scenepanes
