// The 2D layer's frame start and end.
#include "draw2d/frame2d.h"

#include "app/settings/display_modes.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"

namespace {
// Stays set across frames: neither ResetFrame2DState nor EndFrame2DScaled writes it, so after
// switching it on a caller has to call SetOutputScaleOverride(false) to get the display scale
// back.
bool g_outputScaleOverride = false;
}  // namespace

void ResetFrame2DState() {
    ResetTextStyle();
    Reset2DLayerState();
    SetViewportSubIndex(GetFrameViewportSubIndex());
}

void SetOutputScaleOverride(bool on) { g_outputScaleOverride = on; }
bool IsOutputScaleOverridden() { return g_outputScaleOverride; }

void EndFrame2DScaled() {
    EndFrame2D(g_outputScaleOverride ? 1.0f : GetDisplayScale(), 0);
    UpdateScreenAspect();
}
