/*
 * Draws a named skin layout at the place one slide slot gives it; without a bound skin it returns
 * first, so the slide does not advance either.
 */
#include "ui/window_layout.h"

#include "draw2d/skin/draw_param.h"

void DrawWindowLayout(KZT_UITask_Wnd& window, const char* layoutKey, SkinCallbacks callbacks, int slot,
                      uint32_t flags) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || !skin->IsBound()) return;
    DrawParam param;
    InitDrawParam(param);
    KZT_UITask_Wnd::ApplySlide(window, param.x, param.y, 0, slot);
    param.userData = static_cast<KZT_UITask*>(&window);
    param.flags |= flags;
    skin->DrawPartByName(layoutKey, &param, callbacks);
}
