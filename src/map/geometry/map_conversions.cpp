// Conversions between cells, map pixels, world space and the projection screen, and the picking that inverts the
// view x projection.
#include "graphics/core/matrix.h"
#include "map/geometry/map_geometry.h"
#include "map/map_camera.h"

namespace {

constexpr float kPixelsPerCell = 64.0f;
constexpr float kPixelsPerWorldUnit = 128.0f;

// The world point at normalised depth d under a screen point.
MapVector Unproject(const float (&inverse)[16], float sx, float sy, float d) {
    const float ndc[4] = {sx / (kMapScreenWidth / 2) - 1.0f, 1.0f - sy / (kMapScreenHeight / 2), d, 1.0f};
    float p[4] = {};
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) p[j] += ndc[k] * inverse[4 * k + j];
    }
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

MapVector ScreenPointOnPlane(float sx, float sy, float h) {
    float viewProjection[16];
    GetMapViewProjection(viewProjection);
    float inverse[16];
    sce::SampleUtil::Graphics::InvertMatrix4(inverse, viewProjection);
    const MapVector p0 = Unproject(inverse, sx, sy, 0.0f);
    const MapVector p1 = Unproject(inverse, sx, sy, 1.0f);
    const float dy = p1.y - p0.y;
    const float t = dy != 0.0f ? (h - p0.y) / dy : 0.0f;
    return {p0.x + t * (p1.x - p0.x), 0.0f, p0.z + t * (p1.z - p0.z)};
}

}  // namespace

PixelPoint CellToPixel(int32_t x, int32_t y) {
    return {static_cast<float>(x) * kPixelsPerCell + 32.0f, static_cast<float>(y) * kPixelsPerCell + 32.0f};
}

void CellToWorld(int32_t x, int32_t y, MapVector& vector) {
    vector.x = static_cast<float>(x) * 0.5f;
    vector.z = static_cast<float>(y) * 0.5f;
}

CellPoint PixelToCell(float px, float py) {
    return {static_cast<int16_t>(static_cast<int32_t>(px / kPixelsPerCell)),
            static_cast<int16_t>(static_cast<int32_t>(py / kPixelsPerCell))};
}

MapVector PixelToWorld(float px, float py) {
    return {px / kPixelsPerWorldUnit - 0.25f, 0.0f, py / kPixelsPerWorldUnit - 0.25f};
}

PixelPoint WorldToPixel(float x, float z) { return {x * kPixelsPerWorldUnit + 32.0f, z * kPixelsPerWorldUnit + 32.0f}; }

float WorldLengthToPixels(float d) { return d * kPixelsPerWorldUnit; }

ScreenPoint WorldToScreen(float x, float y, float z) {
    float m[16];
    GetMapViewProjection(m);
    const float p[4] = {x, y, z, 1.0f};
    float c[4] = {};
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) c[j] += p[k] * m[4 * k + j];
    }
    if (c[3] == 0.0f) return {};
    return {(c[0] / c[3] + 1.0f) * kMapScreenWidth / 2, (1.0f - c[1] / c[3]) * kMapScreenHeight / 2, c[2] / c[3]};
}

MapVector ScreenToGround(float sx, float sy) { return ScreenPointOnPlane(sx, sy, 0.0f); }

MapVector ScreenToPlane(float sx, float sy, int32_t heightByte) {
    return ScreenPointOnPlane(sx, sy, static_cast<float>(heightByte) * 0.25f);
}

ScreenPoint CellToScreen(int32_t x, int32_t y, float height) {
    return WorldToScreen(static_cast<float>(x) * 0.5f, height, static_cast<float>(y) * 0.5f);
}

ScreenPoint PixelToScreen(float px, float py) {
    const MapVector world = PixelToWorld(px, py);
    return WorldToScreen(world.x, 0.0f, world.z);
}

PixelPoint LookAtForScreenPosition(float px, float py, float sx, float sy) {
    const MapVector ground = ScreenToGround(sx, sy);
    const PixelPoint g = WorldToPixel(ground.x, ground.z);
    float ax = 0, ay = 0, az = 0;
    GetMapCameraLookAt(ax, ay, az);
    const PixelPoint a = WorldToPixel(ax, az);
    return {a.x - g.x + px, a.y - g.y + py};
}
