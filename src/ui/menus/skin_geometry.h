// Rectangles that windows measure from their skin layouts.
#pragma once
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
