// Stand-in: no 2D library. The object exists so the frame can begin on it; nothing is drawn, cleared or created.
#include "draw2d/glib.h"

#include <memory>

namespace {

std::unique_ptr<KZT_GLib> g_standInGLib;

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

void SetDepthRemap2D(bool) {}
void SetDepthMode2D(int, int, int) {}
void SetupGlyphAtlases(int) {}
