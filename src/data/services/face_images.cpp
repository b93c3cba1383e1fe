/*
 * Forwards face requests, draws and tints through one registered table of function pointers,
 * checking each pointer before its call.
 */
#include "data/services/face_images.h"

namespace {
// All members start null, so calls made before registration fail or do nothing.
FaceImageCalls g_calls;
}  // namespace

void SetFaceImageCalls(const FaceImageCalls& calls) { g_calls = calls; }
const FaceImageCalls& GetFaceImageCalls() { return g_calls; }

int RequestPilotFaceImage(int32_t pilotId, int32_t face, uint32_t style) {
    return g_calls.request != nullptr ? g_calls.request(pilotId, face, style) : -1;
}

int DrawPilotFaceImage(int32_t pilotId, int32_t face, uint32_t style, float x, float y, float depth, float scale,
                       float alpha, float brightness) {
    if (g_calls.draw == nullptr) return -1;
    return g_calls.draw(pilotId, face, style, x, y, depth, scale, alpha, brightness);
}

void SetFaceImageTint(int32_t colour) {
    // -1 has the same bits as 0xFFFFFFFF, so that colour removes the tint instead of setting it.
    if (colour == -1) {
        if (g_calls.untint != nullptr) g_calls.untint();
    } else if (g_calls.tint != nullptr) {
        g_calls.tint(static_cast<uint32_t>(colour));
    }
}
