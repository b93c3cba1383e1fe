// Stand-in: there is no map camera unless a test asks for one; that one records its zoom requests and finishes
// every move at once. Cell moves and the cursor's visibility are recorded; the view is a fixed one.
#include "map/map_camera.h"
#include "map/map_camera_standin.h"

#include <algorithm>
#include <cmath>

#include "graphics/core/matrix.h"

namespace {

MapCameraCtrl g_standInCamera;
bool g_standInCameraPresent = false;
int32_t g_standInZoomKind = -1;
int g_standInZoomRequests = 0;
standin::MapCameraMove g_standInLastMove;
bool g_standInCursorShown = false;

}  // namespace

// A fixed camera: from (4, 12, 12) towards the look-at point (4, 0, 4), a vertical field of view of 0.6 radians,
// 16:9, planes 0.1 and 100; the view and projection drawing will use arrive with the map view.
void GetMapViewProjection(float (&out)[16]) {
    const float eye[3] = {4.0f, 12.0f, 12.0f};
    const float at[3] = {4.0f, 0.0f, 4.0f};
    float f[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
    const float fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (float& v : f) v /= fl;
    // right = up x forward, up' = forward x right (a left-handed view: +z ahead).
    float r[3] = {f[2], 0.0f, -f[0]};
    const float rl = std::sqrt(r[0] * r[0] + r[2] * r[2]);
    r[0] /= rl;
    r[2] /= rl;
    const float u[3] = {f[1] * r[2] - f[2] * r[1], f[2] * r[0] - f[0] * r[2], f[0] * r[1] - f[1] * r[0]};
    const auto dot = [](const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const float view[16] = {r[0], u[0], f[0], 0, r[1], u[1], f[1], 0, r[2], u[2], f[2], 0,
                            -dot(r, eye), -dot(u, eye), -dot(f, eye), 1};
    const float nearPlane = 0.1f;
    const float farPlane = 100.0f;
    const float yScale = 1.0f / std::tan(0.3f);
    const float xScale = yScale / (16.0f / 9.0f);
    const float q = farPlane / (farPlane - nearPlane);
    const float projection[16] = {xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -q * nearPlane, 0};
    sce::SampleUtil::Graphics::MultiplyMatrix4(projection, out, view);
}

void GetMapCameraLookAt(float& x, float& y, float& z) {
    x = 4.0f;
    y = 0.0f;
    z = 4.0f;
}

void ResetMapCameraProjection() {}
void RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t) { g_standInLastMove = {x, y, exact}; }
bool IsMapCameraRequestPending() { return false; }
void SetMapCursorVisible(bool visible) { g_standInCursorShown = visible; }

void MapCameraCtrl::SetZoom(MapCameraCtrl* camera, int32_t zoom, int32_t kind) {
    if (camera == nullptr) return;
    camera->zoom = std::clamp(zoom, 20480, 65536);
    g_standInZoomKind = kind;
    ++g_standInZoomRequests;
}

bool MapCameraCtrl::IsMoveFinished() const { return (moveFlags & 1u) == 0; }

MapCameraCtrl* GetMapCamera() { return g_standInCameraPresent ? &g_standInCamera : nullptr; }

void standin::SetMapCameraPresent(bool present) {
    g_standInCameraPresent = present;
    g_standInCamera = MapCameraCtrl{};
    g_standInZoomKind = -1;
    g_standInZoomRequests = 0;
}
int standin::CountMapCameraZoomRequests() { return g_standInZoomRequests; }
int32_t standin::LastMapCameraZoomKind() { return g_standInZoomKind; }
standin::MapCameraMove standin::LastMapCameraMove() { return g_standInLastMove; }
bool standin::IsMapCursorShown() { return g_standInCursorShown; }
void standin::ResetMapCameraRequests() {
    g_standInLastMove = MapCameraMove{};
    g_standInCursorShown = false;
}
