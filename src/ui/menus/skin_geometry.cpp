/*
 * Finds an image sub-part of a skin part and applies the position stored in its record, at offsets
 * 4 and 8, to measure a rectangle or place a text.
 */
#include "ui/menus/skin_geometry.h"

bool ImageSubPartRect(const KZT_Skin& skin, SkinRecord part, int m, SkinRect& rect) {
    SkinRecord sub = skin.FindSubPart(part, skinfmt::kTablePartGroup, m);
    // On failure `rect` is left as it was, so callers must test the result.
    if (sub == nullptr) return false;
    int32_t kind = 0;
    SkinRecord element = skin.GetElementTarget(skin.GetSubPartTarget(sub), 0, &kind);
    if (element == nullptr) return false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    skin.GetPartBounds(element, kind, minX, minY, maxX, maxY);
    const float x = skinfmt::Read<float>(sub, 4), y = skinfmt::Read<float>(sub, 8);
    rect = {minX + x, minY + y, maxX + x, maxY + y};
    return true;
}

void DrawTextInImageSubPart(KZT_Skin& skin, SkinRecord part, int m, const char* text, const DrawParam& param) {
    SkinRecord sub = skin.FindSubPart(part, skinfmt::kTablePartGroup, m);
    if (sub == nullptr || text == nullptr) return;
    // Moves a copy; the caller's block keeps its position.
    DrawParam moved = param;
    moved.x += skinfmt::Read<float>(sub, 4);
    moved.y += skinfmt::Read<float>(sub, 8);
    skin.DrawTextSubPart(text, skin.GetSubPartTarget(sub), 0, &moved, 0);
}
