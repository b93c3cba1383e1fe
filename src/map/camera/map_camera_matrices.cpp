// The map camera's matrices, the frame's view x projection and the billboard transforms.
#include "map/camera/map_camera_matrices.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/settings/game_options.h"
#include "graphics/core/matrix.h"
#include "rules/units/angle_wrap.h"

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kProjectionScreenWidth = 1920.0f;
constexpr float kProjectionScreenHeight = 1080.0f;
// Valid pass numbers are 0 to 2; SetSpritePassScale and SetSpriteMatrix ignore others.
constexpr int32_t kSpritePassCount = 3;

// A sprite pass's camera-facing turn and scale; scale 0 means not built.
struct SpritePass {
    float scale = 0.0f;
    // The camera yaw the turn was built from, unwrapped, so that SetSpritePassScale can tell when
    // the camera has turned since.
    float yawDegrees = 0.0f;
    float turn = 0.0f;  // radians, -yaw
    MapMatrix turnAndScale;
};

// What the frame's view x projection was built from, so that a moved camera or a changed lens builds it again.
struct FrameMatrixSource {
    MapCameraPose pose;
    float fieldOfView = 0.0f;
    float aspect = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
};

// One shared state behind the functions of this file. The billboard matrix is a single slot:
// SetBillboardTransform and SetSpriteMatrix both overwrite it, and ProjectBillboardPoint reads
// whichever came last.
struct MatrixState {
    std::optional<MapProjection> projection;
    bool frameBuilt = false;
    FrameMatrixSource frameSource;
    MapMatrix frameViewProjection;
    MapMatrix billboard;
    float screenWidth = kProjectionScreenWidth;
    float screenHeight = kProjectionScreenHeight;
    std::array<SpritePass, kSpritePassCount> spritePasses{};
};

MatrixState& Matrices() {
    static MatrixState state;
    return state;
}

// out = a * b (a applies first).
MapMatrix Multiply(const MapMatrix& a, const MapMatrix& b) {
    MapMatrix out;
    // The operands are swapped because these matrices keep the translation in elements 12 to 14
    // and act on row vectors.
    sce::SampleUtil::Graphics::MultiplyMatrix4(b.m, out.m, a.m);
    return out;
}

// Uniform scale, then a turn about the vertical axis by `angle` radians (local +z goes to (sin a, 0, cos a)).
MapMatrix TurnAndScale(float angle, float scale) {
    const float c = std::cos(angle) * scale;
    const float s = std::sin(angle) * scale;
    // Elements not assigned below keep their defaults, so this relies on a default MapMatrix being
    // the identity.
    MapMatrix m;
    m.m[0] = c;
    m.m[2] = -s;
    m.m[5] = scale;
    m.m[8] = s;
    m.m[10] = c;
    return m;
}

// -yaw in radians, the degrees brought into -360..360 first.
float FacingTurn(float yawDegrees) {
    float a = -yawDegrees;
    // One full turn at most is taken off or added, which reaches the range for yaws within
    // -720..720. The start yaw of 315 becomes -315 and stays as it is.
    if (a > 360.0f) a -= 360.0f;
    if (a < -360.0f) a += 360.0f;
    return a * kDegreesToRadians;
}

float CurrentYawDegrees() {
    const auto& projection = Matrices().projection;
    return projection ? projection->camera.pose.yawDegrees : 0.0f;
}

bool SameSource(const FrameMatrixSource& a, const FrameMatrixSource& b) {
    // A bytewise compare, so fields added to the struct must leave no padding, whose bytes could
    // differ between equal sources. A 0 that turns into -0 merely costs a rebuild.
    return std::memcmp(&a, &b, sizeof(FrameMatrixSource)) == 0;
}

FrameMatrixSource SourceOf(const MapProjection& projection) {
    FrameMatrixSource source;
    source.pose = projection.camera.pose;
    source.fieldOfView = projection.fieldOfView;
    source.aspect = projection.aspect;
    source.nearPlane = projection.nearPlane;
    source.farPlane = projection.farPlane;
    return source;
}

// Builds the frame's matrix when it is not built or out of date; true when it did.
bool RefreshFrameViewProjection() {
    MatrixState& s = Matrices();
    if (!s.projection) {
        // Losing the projection counts as a change once; later calls find frameBuilt already false
        // and return false.
        const bool changed = s.frameBuilt;
        s.frameViewProjection = MapMatrix{};
        s.frameBuilt = false;
        return changed;
    }
    const FrameMatrixSource source = SourceOf(*s.projection);
    if (s.frameBuilt && SameSource(source, s.frameSource)) return false;
    s.frameViewProjection =
        Multiply(BuildMapViewMatrix(s.projection->camera.pose), BuildMapProjectionMatrix(*s.projection));
    s.frameSource = source;
    s.frameBuilt = true;
    return true;
}

// The turn and scale placed at the point pushed `push` along the turned local z, then the frame's matrix.
void PlaceBillboard(const MapMatrix& turnAndScale, float turn, float x, float y, float z, float push) {
    // Uses the frame's matrix as it stands, so callers refresh it first. With the camera's own
    // turn a positive push moves the point level towards the eye: yaw 315 gives sin and cos of
    // about 0.707, the side the eye is on.
    MapMatrix model = turnAndScale;
    model.m[12] = x + std::sin(turn) * push;
    model.m[13] = y;
    model.m[14] = z + std::cos(turn) * push;
    MatrixState& s = Matrices();
    s.billboard = Multiply(model, s.frameViewProjection);
}

}  // namespace

MapCameraPose MapCamera::NewPose() {
    MapCameraPose pose;
    // The yaw of rotation index 0. Degrees and radians are stored side by side and must agree: the
    // eye is computed from the radians, the sprites' turn from the degrees.
    pose.yawDegrees = 315.0f;
    pose.yaw = 315.0f * kDegreesToRadians;
    pose.pitchDegrees = 30.0f;
    pose.pitch = 30.0f * kDegreesToRadians;
    pose.distance = 50.0f;
    return pose;
}

void MapCamera::SetYawDegrees(float degrees) {
    pose.yawDegrees = degrees;
    pose.yaw = degrees * kDegreesToRadians;
}

void MapCamera::SetPitchDegrees(float degrees) {
    pose.pitchDegrees = degrees;
    pose.pitch = degrees * kDegreesToRadians;
}

MapProjection& CreateMapProjection(int32_t mapNumber) {
    MatrixState& s = Matrices();
    // Replaces an existing projection along with its camera pose. This must precede the reset
    // below, which does nothing while there is no projection.
    s.projection.emplace();
    s.projection->mapNumber = mapNumber;
    s.frameBuilt = false;
    ResetMapCameraProjection();
    return *s.projection;
}

void ReleaseMapProjection() {
    MatrixState& s = Matrices();
    s.projection.reset();
    s.frameBuilt = false;
    s.frameViewProjection = MapMatrix{};
}

MapProjection* GetMapProjection() {
    auto& projection = Matrices().projection;
    return projection ? &*projection : nullptr;
}

void ResetMapCameraProjection() {
    MapProjection* projection = GetMapProjection();
    if (projection == nullptr) return;
    const int32_t width = GetClientWidth();
    const int32_t height = GetClientHeight();
    projection->fieldOfView = kMapFieldOfView;
    // The fallback covers a client area without a size, where the division would fail or give a
    // useless aspect.
    projection->aspect =
        width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.0f / 9.0f;
    // The frame matrix needs no explicit invalidation here: the lens values are part of its
    // source, so the next refresh notices a difference. The camera pose is left alone.
    projection->nearPlane = kMapNearPlane;
    projection->farPlane = kMapFarPlane;
}

void GetMapCameraEye(const MapCameraPose& pose, float (&eye)[3]) {
    // Pitch lifts the eye and shortens its level distance by cos(pitch). With yaw 315, pitch 30
    // and distance 50 the eye sits about (30.6, 25, 30.6) from the look-at.
    const float cp = std::cos(pose.pitch);
    eye[0] = pose.lookAtX + pose.distance * (-cp * std::sin(pose.yaw));
    eye[1] = pose.lookAtY + pose.distance * std::sin(pose.pitch);
    eye[2] = pose.lookAtZ + pose.distance * (cp * std::cos(pose.yaw));
}

MapMatrix BuildMapViewMatrix(const MapCameraPose& pose) {
    float eye[3];
    GetMapCameraEye(pose, eye);
    const auto normalise = [](float (&v)[3]) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A zero vector stays zero instead of being divided by its length, as when the distance is
        // 0 and the eye meets the look-at.
        if (length > 0.0f) {
            for (float& c : v) c /= length;
        }
    };
    // z = eye - look-at, x = up x z, y = z x x.
    float zAxis[3] = {eye[0] - pose.lookAtX, eye[1] - pose.lookAtY, eye[2] - pose.lookAtZ};
    normalise(zAxis);
    float xAxis[3] = {zAxis[2], 0.0f, -zAxis[0]};
    normalise(xAxis);
    // Needs no normalising, being the cross product of two perpendicular unit vectors.
    const float yAxis[3] = {zAxis[1] * xAxis[2] - zAxis[2] * xAxis[1], zAxis[2] * xAxis[0] - zAxis[0] * xAxis[2],
                            zAxis[0] * xAxis[1] - zAxis[1] * xAxis[0]};
    const auto dot = [&eye](const float* axis) { return axis[0] * eye[0] + axis[1] * eye[1] + axis[2] * eye[2]; };
    MapMatrix view;
    for (int row = 0; row < 3; ++row) {
        view.m[4 * row + 0] = xAxis[row];
        view.m[4 * row + 1] = yAxis[row];
        view.m[4 * row + 2] = zAxis[row];
        view.m[4 * row + 3] = 0.0f;
    }
    // The axes fill the columns, and these offsets move the eye to the origin, so the camera looks
    // along its own -z.
    view.m[12] = -dot(xAxis);
    view.m[13] = -dot(yAxis);
    view.m[14] = -dot(zAxis);
    view.m[15] = 1.0f;
    return view;
}

MapMatrix BuildMapProjectionMatrix(const MapProjection& projection) {
    const float n = projection.nearPlane;
    const float f = projection.farPlane;
    // The field of view is the vertical angle in radians; the width follows from the aspect.
    const float yScale = 1.0f / std::tan(projection.fieldOfView / 2.0f);
    MapMatrix m;
    m.m[0] = yScale / projection.aspect;
    m.m[5] = yScale;
    // Depth runs from -1 at the near plane to 1 at the far plane after the divide by w. The two
    // planes must differ.
    m.m[10] = (n + f) / (n - f);
    m.m[11] = -1.0f;
    m.m[14] = 2.0f * n * f / (n - f);
    // Together with element 11 this makes w equal to -z, the distance in front of the eye.
    m.m[15] = 0.0f;
    return m;
}

// Returns a reference to the shared matrix, which a later refresh may change; GetMapViewProjection
// copies it instead.
const MapMatrix& GetFrameViewProjection() {
    RefreshFrameViewProjection();
    return Matrices().frameViewProjection;
}

void ClearFrameMatrixCache() { Matrices().frameBuilt = false; }

void GetMapViewProjection(float (&out)[16]) {
    const MapMatrix& m = GetFrameViewProjection();
    std::memcpy(out, m.m, sizeof(out));
}

void GetMapCameraLookAt(float& x, float& y, float& z) {
    const MapProjection* projection = GetMapProjection();
    if (projection == nullptr) {
        x = y = z = 0.0f;
        return;
    }
    x = projection->camera.pose.lookAtX;
    y = projection->camera.pose.lookAtY;
    z = projection->camera.pose.lookAtZ;
}

void SetProjectionScreen(float width, float height) {
    // Affects the pixel results of ProjectBillboardPoint, not the projection's aspect, which comes
    // from the client size.
    Matrices().screenWidth = width;
    Matrices().screenHeight = height;
}

float GetProjectionScreenWidth() { return Matrices().screenWidth; }
float GetProjectionScreenHeight() { return Matrices().screenHeight; }

void SetBillboardTransform(float x, float y, float z, float scale, float push, bool noTurn) {
    MatrixState& s = Matrices();
    // Clearing the passes also drops their turn and scale, so SetSpritePassScale must run again
    // before SetSpriteMatrix uses a pass.
    if (RefreshFrameViewProjection()) s.spritePasses = {};
    // Without the turn the push runs along world +z.
    const float turn = noTurn ? 0.0f : FacingTurn(CurrentYawDegrees());
    PlaceBillboard(TurnAndScale(turn, scale), turn, x, y, z, push);
}

const float* GetBillboardMatrix() { return Matrices().billboard.m; }

BillboardPoint ProjectBillboardPoint(float bx, float by, float bz) {
    const MatrixState& s = Matrices();
    const float p[4] = {bx, by, bz, 1.0f};
    float c[4] = {};
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) c[j] += p[k] * s.billboard.m[4 * k + j];
    }
    // With w at 0 there is no divide to make, and a default point is returned.
    if (c[3] == 0.0f) return {};
    // Clip y points up and screen y down, hence the flip. On a 1920 x 1080 screen, clip (0, 0)
    // lands at (960, 540) and clip y 1 at the top edge, 0.
    return {(c[0] / c[3] + 1.0f) * s.screenWidth / 2.0f, (1.0f - c[1] / c[3]) * s.screenHeight / 2.0f, c[2] / c[3]};
}

void SetSpritePassScale(int32_t pass, float scale) {
    if (pass < 0 || pass >= kSpritePassCount) return;
    SpritePass& cache = Matrices().spritePasses[static_cast<size_t>(pass)];
    const float yaw = CurrentYawDegrees();
    // The turn follows the camera while it rotates, not only when the scale changes.
    if (cache.scale == scale && cache.yawDegrees == yaw) return;
    cache.scale = scale;
    cache.yawDegrees = yaw;
    cache.turn = FacingTurn(yaw);
    cache.turnAndScale = TurnAndScale(cache.turn, scale);
}

void SetSpriteMatrix(int32_t pass, float x, float y, float z, float push) {
    if (pass < 0 || pass >= kSpritePassCount) return;
    // The result can be ignored, since a pass depends on yaw and scale alone. The cached turn is
    // used as last set, so SetSpritePassScale has to come first after the camera rotates.
    RefreshFrameViewProjection();
    const SpritePass& cache = Matrices().spritePasses[static_cast<size_t>(pass)];
    PlaceBillboard(cache.turnAndScale, cache.turn, x, y, z, push);
}

float GetNormalizedYaw() { return NormalizeAngle360(CurrentYawDegrees()); }

int32_t GetSpriteQuadrant() {
    const float yaw = GetNormalizedYaw();
    // Upper bounds are inclusive: 90 gives 1, just above it 2. The resting yaws 315, 225, 135 and
    // 45 give 0, 3, 2 and 1, so the quadrant runs against the rotation index.
    if (yaw <= 90.0f) return 1;
    if (yaw <= 180.0f) return 2;
    if (yaw <= 270.0f) return 3;
    return 0;
}
