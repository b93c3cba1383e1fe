// See action_glyph.h.
#include "unitdev/training/action_glyph.h"

#include "draw2d/skin/skin_programs.h"
#include "intermission/scenekit/pane_draw_context.h"

// Draws an input action's key glyph into one sub-part, and draws nothing when the skin, part or
// param is missing.
void DrawActionGlyph(SkinRecord subPart, DrawParam* param, int m, int32_t action) {
    PaneDrawContext ctx(subPart, param);
    if (ctx.Skin() == nullptr || ctx.Part() == nullptr || param == nullptr) return;
    DrawKeyGlyph(*ctx.Skin(), ctx.Part(), m, action, param);
}
