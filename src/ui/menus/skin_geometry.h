// Rectangles that windows measure from their skin layouts, and the small draw-block steps their panes share.
#pragma once
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"

struct SkinRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// The rectangle of image sub-part m of a part: the bounds of its first element moved by the sub-part's position.
// False when the sub-part or its element is missing.
bool ImageSubPartRect(const KZT_Skin& skin, SkinRecord part, int m, SkinRect& rect);

// Draws text at the first text sub-part inside image sub-part m of a part, moved by the image sub-part's position.
// Nothing when the sub-part is missing or the text is null.
void DrawTextInImageSubPart(KZT_Skin& skin, SkinRecord part, int m, const char* text, const DrawParam& param);

// A copy of the draw block, at alpha 128 when `dim` (disabled buttons, unselected rows, empty values).
inline DrawParam DimmedParam(const DrawParam& param, bool dim) {
    DrawParam at = param;
    if (dim) {
        at.flags |= drawflag::kAlpha;
        at.alpha = 128;
    }
    return at;
}

// Runs `draw` with the draw position moved to image sub-part m's offset, on the part that sub-part names; the draw
// block is restored after. Nothing when the sub-part is missing.
template <typename Draw>
void AtImageSubPart(KZT_Skin& skin, SkinRecord part, int m, DrawParam* param, Draw draw) {
    SkinRecord sub = skin.FindSubPart(part, skinfmt::kTablePartGroup, m);
    if (sub == nullptr || param == nullptr) return;
    const DrawParam saved = *param;
    param->x += skinfmt::Read<float>(sub, 4);
    param->y += skinfmt::Read<float>(sub, 8);
    draw(skin.GetSubPartTarget(sub));
    *param = saved;
}
