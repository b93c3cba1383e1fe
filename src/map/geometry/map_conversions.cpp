// Conversions between cells, map pixels, world space and the projection screen, and the picking that inverts the
// view x projection.
#include "map/geometry/map_geometry.h"

#include <cmath>
#include <utility>

#include "map/camera/map_camera_matrices.h"

namespace {

// Moves map positions between four coordinate systems by plain arithmetic, except to and from the
// screen, where the camera takes part. Towards the screen, cell and pixel inputs first become a
// world point, which WorldToScreen projects. Back from it, the current view x projection is
// inverted anew on each call, and Unproject applies the inverse once for a point of known depth or
// twice to cut a plane.
constexpr float kPixelsPerCell = 64.0f;
constexpr float kPixelsPerWorldUnit = 128.0f;

// The inverse of the frame's view x projection, worked in double precision: the lens spans depths 0.1 to 10000, and
// a single-precision inverse would put picked points a tenth of a pixel off.
struct InverseViewProjection {
    double m[16] = {};
};

InverseViewProjection InvertViewProjection() {
    float viewProjection[16];
    GetMapViewProjection(viewProjection);
    // Gauss-Jordan elimination with partial pivoting on [M | I].
    double a[4][8] = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) a[i][j] = viewProjection[4 * i + j];
        a[i][4 + i] = 1.0;
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        }
        // A zero pivot means the column has nothing left to eliminate with, so the matrix is
        // singular. The all-zero result makes p[3] zero in Unproject, and a pick then returns the
        // origin.
        if (a[pivot][column] == 0.0) return {};
        if (pivot != column) std::swap(a[pivot], a[column]);
        const double scale = 1.0 / a[column][column];
        for (double& v : a[column]) v *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column || a[row][column] == 0.0) continue;
            // Copied first, because the loop overwrites a[row][column] when j reaches column.
            const double factor = a[row][column];
            for (int j = 0; j < 8; ++j) a[row][j] -= factor * a[column][j];
        }
    }
    InverseViewProjection inverse;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) inverse.m[4 * i + j] = a[i][4 + j];
    }
    return inverse;
}

struct WorldPoint {
    double x = 0, y = 0, z = 0;
};

// The world point at normalised depth d under a point of the projection screen.
WorldPoint Unproject(const InverseViewProjection& inverse, float sx, float sy, float d) {
    const double halfWidth = GetProjectionScreenWidth() / 2.0;
    const double halfHeight = GetProjectionScreenHeight() / 2.0;
    // Screen y grows downwards and normalised y upwards, hence the flip: on a 640 x 480 screen,
    // (160, 120) gives (-0.5, 0.5).
    const double ndc[4] = {sx / halfWidth - 1.0, 1.0 - sy / halfHeight, d, 1.0};
    double p[4] = {};
    // The point is a row vector on the left of the matrix, so k walks the rows; exchanging the
    // indices would apply the transpose.
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) p[j] += ndc[k] * inverse.m[4 * k + j];
    }
    if (p[3] == 0.0) return {};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

// Depths 0 and 1 give two points of one view ray, which is cut at y = h. With p0.y = 10, p1.y =
// -30 and h = 2, t is -8 / -40 = 0.2. t is not clamped, and the returned y is 0 whatever h is.
MapVector ScreenPointOnPlane(float sx, float sy, float h) {
    const InverseViewProjection inverse = InvertViewProjection();
    const WorldPoint p0 = Unproject(inverse, sx, sy, 0.0f);
    const WorldPoint p1 = Unproject(inverse, sx, sy, 1.0f);
    const double dy = p1.y - p0.y;
    // A ray parallel to the plane has no single cut; t = 0 then yields the depth-0 point.
    const double t = dy != 0.0 ? (h - p0.y) / dy : 0.0;
    return {static_cast<float>(p0.x + t * (p1.x - p0.x)), 0.0f, static_cast<float>(p0.z + t * (p1.z - p0.z))};
}

}  // namespace

PixelPoint CellToPixel(int32_t x, int32_t y) {
    // The 32 is half a cell, so the result is the cell's centre: cell 3 gives 224.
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
    // The 0.25 is that half cell in world units: pixel 224 gives 1.75 - 0.25 = 1.5, matching
    // CellToWorld for cell 3.
    return {px / kPixelsPerWorldUnit - 0.25f, 0.0f, py / kPixelsPerWorldUnit - 0.25f};
}

PixelPoint WorldToPixel(float x, float z) { return {x * kPixelsPerWorldUnit + 32.0f, z * kPixelsPerWorldUnit + 32.0f}; }

float WorldLengthToPixels(float d) { return d * kPixelsPerWorldUnit; }

// The origin of a billboard placed at the point; the billboard transform stays set.
ScreenPoint WorldToScreen(float x, float y, float z) {
    SetBillboardTransform(x, y, z, 0.5f, 0.0f, false);
    const BillboardPoint p = ProjectBillboardPoint(0.0f, 0.0f, 0.0f);
    return {p.x, p.y, p.depth};
}

MapVector UnprojectScreenPoint(float sx, float sy, float depth) {
    const WorldPoint p = Unproject(InvertViewProjection(), sx, sy, depth);
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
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
    // Shifts the look-at by the distance from the ground point now under the screen point to the
    // wanted one: look-at 1000, ground 1100 and wanted 1500 give 1400.
    return {a.x - g.x + px, a.y - g.y + py};
}
