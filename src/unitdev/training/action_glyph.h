// The button hint of the training scenes' panes: a program-drawn (kind 21) sub-part drawn with the key glyph of an
// input action.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"

// Kind-21 sub-part m of the part that `subPart` designates, with the glyph of the action; the param put back.
void DrawActionGlyph(SkinRecord subPart, DrawParam* param, int m, int32_t action);
