/*
 * Scales drawing alpha for the length of a scope, draws an action's key glyph, and looks up robot
 * and pilot names, falling back to a system text and then to an empty string, so the names are
 * never null.
 */
#include "unitdev/scenes/scene_panes.h"

#include "data/window_queries.h"
#include "draw2d/skin/skin_programs.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "data/providers/sys_text.h"

namespace scenepanes {

AlphaScope::AlphaScope(DrawParam* param, uint16_t alpha) : param_(param) {
    if (param_ == nullptr) return;
    flags_ = param_->flags;
    alpha_ = param_->alpha;
    param_->flags |= drawflag::kAlpha;
    // 255 keeps the alpha and 128 about halves it: a current alpha of 200 becomes 200 * 128 / 255
    // = 100. Nested scopes multiply, since each starts from the value the outer one left.
    param_->alpha = static_cast<uint16_t>(param_->alpha * alpha / 255);
}

AlphaScope::~AlphaScope() {
    if (param_ == nullptr) return;
    param_->flags = flags_;
    param_->alpha = alpha_;
}

void DrawKeyHint(PaneDrawContext& ctx, int32_t action, int n) {
    DrawParam* param = ctx.Param();
    if (ctx.Skin() == nullptr || param == nullptr) return;
    DrawKeyGlyph(*ctx.Skin(), ctx.Part(), n, action, param);
}

const char* RobotNameOrNone(const vela::mt::Coordinator* unit) {
    const char* name = unit != nullptr && unit->robot != nullptr && unit->robot->definition != nullptr
                           ? GetRobotName(unit->robot)
                           : nullptr;
    if (name == nullptr) name = GetSysText("BTKW_DISPNAME_NOROBOT", 0);
    return name != nullptr ? name : "";
}

const char* PilotNameOrNone(const vela::mt::Coordinator* unit) {
    const char* name = unit != nullptr && unit->pilot != nullptr ? GetPilotName(unit->pilot) : nullptr;
    if (name == nullptr) name = GetSysText("BTKW_DISPNAME_NOPILOT", 0);
    return name != nullptr ? name : "";
}

}  // namespace scenepanes
