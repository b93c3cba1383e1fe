// The map camera's lens and pose, the view and projection matrices built from them, the frame's view x projection
// shared by every billboard, the billboard and sprite transforms that place flat primitives in the 3D scene, and the
// projection screen that billboard points are mapped onto.
//
// Matrices are 16 floats row by row and points are row vectors (v * M; in A * B, A applies first), as everywhere in
// the graphics core. Clip depth runs -1..1 in the projection's terms; the device keeps 0..1, so the nearest depth
// drawn lies about 0.2 units in front of the eye.
#pragma once
#include <cstdint>

struct MapMatrix {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Where the camera looks from: the world look-at point, pitch and yaw (both in radians and in degrees) and the
// distance of the eye from the look-at point.
struct MapCameraPose {
    float lookAtX = 0.0f;
    float lookAtY = 0.0f;
    float lookAtZ = 0.0f;
    float lookAtW = 1.0f;
    float pitch = 0.0f;  // radians
    float yaw = 0.0f;
    float pitchDegrees = 0.0f;
    float yawDegrees = 0.0f;
    float distance = 0.0f;
};

// The renderer's camera record: the current pose and a saved copy (the compass pass borrows the camera and puts it
// back). Created with yaw 315 degrees, pitch 30 degrees and distance 50.
struct MapCamera {
    MapCameraPose pose = NewPose();
    MapCameraPose saved = NewPose();

    void SetYawDegrees(float degrees);
    void SetPitchDegrees(float degrees);
    void Save() { saved = pose; }
    void Restore() { pose = saved; }

    static MapCameraPose NewPose();
};

inline constexpr float kMapFieldOfView = 0.09817477f;  // pi / 32, vertical
inline constexpr float kMapNearPlane = 0.1f;
inline constexpr float kMapFarPlane = 10000.0f;

// The lens of a map view and its camera.
struct MapProjection {
    int32_t mapNumber = 0;
    MapCamera camera;
    float fieldOfView = kMapFieldOfView;
    float aspect = 16.0f / 9.0f;  // window width / window height
    float nearPlane = kMapNearPlane;
    float farPlane = kMapFarPlane;
};

// ---- the map view's lens ------------------------------------------------------------------------------------------

// Creates the projection of map `mapNumber` (replacing any) with its lens reset; its camera is a new one.
MapProjection& CreateMapProjection(int32_t mapNumber);
void ReleaseMapProjection();
// Null while no map view exists.
MapProjection* GetMapProjection();
// Field of view, aspect (the client's width / height, 16:9 while the client size is unknown), near and far plane
// back to their start values; nothing without a projection. Called when the display mode changes.
void ResetMapCameraProjection();

// ---- matrices -----------------------------------------------------------------------------------------------------

// The eye: look-at + distance x (-cos p sin y, sin p, cos p cos y).
void GetMapCameraEye(const MapCameraPose& pose, float (&eye)[3]);
// Right-handed look-at from the eye to the look-at point, up (0, 1, 0).
MapMatrix BuildMapViewMatrix(const MapCameraPose& pose);
// Perspective: cot(fov / 2) on y, that over the aspect on x, depth terms (n + f) / (n - f) and 2nf / (n - f), w = -z.
MapMatrix BuildMapProjectionMatrix(const MapProjection& projection);

// The frame's view x projection of the current camera: built the first time it is asked for after
// ClearFrameMatrixCache, and again when the camera or the lens has changed since; identity without a projection.
const MapMatrix& GetFrameViewProjection();
void ClearFrameMatrixCache();
// The same as 16 floats, and the camera's world look-at point (0, 0, 0 without a projection).
void GetMapViewProjection(float (&out)[16]);
void GetMapCameraLookAt(float& x, float& y, float& z);

// ---- billboards ---------------------------------------------------------------------------------------------------

// The screen that billboard points are mapped onto: 1920 x 1080, or what SetProjectionScreen set.
void SetProjectionScreen(float width, float height);
float GetProjectionScreenWidth();
float GetProjectionScreenHeight();

// The transform for flat primitives placed at world point (x, y, z): a uniform scale, a turn about the vertical axis
// by -yaw so that they face the camera (none with `noTurn`), a move to (x + sin a * push, y, z + cos a * push), then
// the frame's view x projection. A frame's first billboard builds the frame's matrix and clears the sprite passes.
void SetBillboardTransform(float x, float y, float z, float scale, float push, bool noTurn);
// The matrix the last billboard or sprite transform set: the one the 2D layer draws with in the 3D scene. Its
// storage lives as long as the program.
const float* GetBillboardMatrix();
struct BillboardPoint {
    float x = 0, y = 0, depth = 0;
};
// A billboard-local point through the current billboard matrix, divided by w, onto the projection screen
// (y downward); depth in the projection's -1..1 terms.
BillboardPoint ProjectBillboardPoint(float bx, float by, float bz);

// Sprite passes 0..2 (the map's unit sprites use pass 1): each caches its camera-facing turn and scale, rebuilt when
// the scale or the camera yaw changes. SetSpriteMatrix places the cached turn and scale at the point pushed towards the camera and sets
// the billboard matrix; building the frame's matrix on the way keeps the caches.
void SetSpritePassScale(int32_t pass, float scale);
void SetSpriteMatrix(int32_t pass, float x, float y, float z, float push);

// The camera yaw in degrees brought into 0..360 (NormalizeAngle360), and the facing quadrant of sprites: 0..90 gives 1, up to 180 gives
// 2, up to 270 gives 3, above that 0. Yaw 0 and quadrant 1 without a projection.
float GetNormalizedYaw();
int32_t GetSpriteQuadrant();
