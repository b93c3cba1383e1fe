// Stand-in: no skin is loaded.
#include "draw2d/skin.h"

DrawParam& InitDrawParam(DrawParam& param) {
    param = DrawParam{};
    return param;
}

void KZT_Skin::DrawPartByName(const char*, const SkinPosition&, const DrawParam&) {}

KZT_Skin* GetSystemSkin() { return nullptr; }
