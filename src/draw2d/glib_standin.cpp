// Stand-in: no 2D library. The object exists so the frame can begin on it; nothing is drawn, cleared or created.
// The frame ends are counted for tests.
#include "draw2d/glib.h"
#include "draw2d/glib_standin.h"

#include <memory>

namespace {

std::unique_ptr<KZT_GLib> g_standInGLib;
standin::GLibFrameEnds g_frameEnds;

}  // namespace

KZT_GLib::KZT_GLib() = default;
void KZT_GLib::BeginFrame() {}
void KZT_GLib::Clear(uint8_t, uint8_t, uint8_t, uint8_t) {}
void KZT_GLib::SelectVertexShader(int) {}
void KZT_GLib::SelectFragmentShader(int, int) {}
void KZT_GLib::ReleaseOffScreenTargets() {}
void KZT_GLib::CreateOffScreenTargets() {}

KZT_GLib* GetGLibInstance() { return g_standInGLib.get(); }

KZT_GLib& CreateGLibInstance() {
    if (g_standInGLib == nullptr) g_standInGLib = std::make_unique<KZT_GLib>();
    return *g_standInGLib;
}

void EndFrame2D(float scale, int) {
    ++g_frameEnds.endFrames;
    g_frameEnds.lastScale = scale;
}

void UpdateScreenAspect() { ++g_frameEnds.aspectUpdates; }

namespace standin {
GLibFrameEnds GetGLibFrameEnds() { return g_frameEnds; }
void ResetGLibFrameEnds() { g_frameEnds = {}; }
}  // namespace standin

void SetDepthRemap2D(bool) {}
void SetDepthMode2D(int, int, int) {}
void SetupGlyphAtlases(int) {}
