/*
 * Swaps the face-picture calls for recorders that write into the one ScriptedFaceImages object
 * g_current points to. Plain functions serve as the calls, so that pointer is their sole way to
 * the test's object.
 */
#include "support/scripted_face_images.h"

namespace testsupport {

namespace {

ScriptedFaceImages* g_current = nullptr;

int ScriptedRequest(int32_t pilotId, int32_t face, uint32_t style) {
    g_current->requests.push_back({pilotId, face, style});
    return g_current->answer;
}

int ScriptedDraw(int32_t pilotId, int32_t face, uint32_t style, float x, float y, float depth, float scale,
                 float alpha, float brightness) {
    g_current->draws.push_back({pilotId, face, style, x, y, depth, scale, alpha, brightness, g_current->tint});
    return 0;
}

void ScriptedTint(uint32_t colour) {
    g_current->tint = colour;
    g_current->tints.push_back(colour);
}

void ScriptedUntint() { ScriptedTint(ScriptedFaceImages::kWhite); }

}  // namespace

ScriptedFaceImages::ScriptedFaceImages() : previous_(GetFaceImageCalls()) {
    // Set before the calls are installed, since the recorders use the pointer without a null
    // check; the destructor likewise puts the old calls back before clearing it.
    g_current = this;
    SetFaceImageCalls({ScriptedRequest, ScriptedDraw, ScriptedTint, ScriptedUntint});
}

ScriptedFaceImages::~ScriptedFaceImages() {
    SetFaceImageCalls(previous_);
    g_current = nullptr;
}

void UseReadyFaceImages() {
    if (GetFaceImageCalls().request != nullptr) return;
    FaceImageCalls ready;
    ready.request = [](int32_t, int32_t, uint32_t) { return 0; };
    SetFaceImageCalls(ready);
}

void ScriptedFaceImages::Clear() {
    // Only the records go: answer and the tint in force stay, so a later draw still notes a tint
    // set before Clear.
    requests.clear();
    draws.clear();
    tints.clear();
}

}  // namespace testsupport
