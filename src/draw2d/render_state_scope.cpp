/*
 * Carries the virtual screen, colour operation and shader key across a scene's drawing; a Restore
 * without an earlier Save applies the zero defaults.
 */
#include "draw2d/render_state_scope.h"

#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"

void RenderStateScope::Save() {
    const KZT_GLib* glib = GetGLib();
    virtualScreen = GetVirtualScreenKind();
    colorOperation = GetColorOperation2D();
    shaderKey = glib->stateKey;
}

void RenderStateScope::Restore() const {
    SetVirtualScreen(virtualScreen);
    SetColorOperation2D(colorOperation);
    ResetShadersIfChanged(shaderKey, 0);
}
