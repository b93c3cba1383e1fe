// The map camera controller: the one object that decides where the map camera looks, how close it is and from which
// of four quarter-turn directions, and that owns the map cursor point. Other code moves the view only by posting
// requests; once a frame, while the map view is shown, the update serves them, animates zoom and rotation, applies
// the player's steering when a task granted it, keeps the followed point framed and hands look-at and zoom to the
// view state that the renderer reads.
//
// Spaces: cells; map pixels (64 to a cell, a cell's centre at cell x 64 + 32); world units (pixel / 128 - 0.25);
// the 1920 x 1080 projection screen. Main thread only.
#pragma once
#include <array>
#include <cstdint>

#include "map/camera/line_stepper.h"

struct TagMapState;

inline constexpr int32_t kMapZoomFarthest = 20480;  // 16.16 fixed point
inline constexpr int32_t kMapZoomClosest = 65536;

// What the renderer reads of the camera: the look-at in map pixels and the zoom (16.16). Giving it a zoom sets the
// camera distance: 125 - (zoom / 65536 - 0.3125) x 145.45454, so 20480 gives 125 and 65536 gives 25.
struct MapViewState {
    float lookAtX = 0.0f;
    float lookAtY = 0.0f;
    float savedLookAtX = 0.0f;
    float savedLookAtY = 0.0f;
    int32_t zoom = 57344;
    int32_t savedZoom = 0;
    float zoomFraction = 57344.0f / 65536.0f;
    int32_t atClosest = 0;

    // Clamps to 20480..65536 and sets the fraction, the closest flag and the distance of the map camera.
    void SetZoom(int32_t z);
};

// A quarter-turn animation of the camera yaw (degrees).
struct RotationTween {
    int32_t remaining = 0;
    int32_t done = 0;
    int32_t total = 0;
    float startYaw = 0.0f;
    float endYaw = 0.0f;
    float delta = 0.0f;

    // From the yaw of rotation index `from` towards index `to`: forward (yaw falls) with direction 0, backward with
    // 1, the shorter way with 2 or more. 60, 15, 1 or 30 steps a quarter for speed kinds 1, 2, 3 and the others.
    void Start(int32_t from, int32_t to, int32_t speedKind, int32_t direction);
    // -1 when no step is left; else 0 and the next yaw (a cosine ease, the end yaw on the last step) in 0..360.
    int32_t Step(float& yaw);
};

// The yaw of each rotation index: 315, 225, 135, 45 degrees.
float RotationIndexYaw(int32_t index);

// The 16 bytes of a request's arguments: x and y (int16) then three ints, or a pointer.
struct MapCameraArgs {
    std::array<uint8_t, 16> bytes{};

    static MapCameraArgs Cell(int16_t x, int16_t y, int32_t a = 0, int32_t b = 0, int32_t c = 0);
    static MapCameraArgs Word(int32_t value);
    static MapCameraArgs Pointer(const void* pointer);
    int16_t X() const;
    int16_t Y() const;
    // Word n (0..3) at byte 4 x n; word 0 overlaps x and y.
    int32_t WordAt(int n) const;
    void SetWordAt(int n, int32_t value);
    void* PointerValue() const;
};

// Request kinds.
enum MapCameraRequestKind : int32_t {
    kCameraNone = 0,          // finishes at once
    kCameraWait = 1,          // finishes three frames after its first call
    kCameraFramePreset = 2,   // preset (word 0)
    kCameraCursorShown = 3,   // on (word 0)
    kCameraReserved = 4,      // flag (word 0), recorded only
    kCameraFollowCursor = 5,
    kCameraFollowUnit = 6,    // TagMapState pointer
    kCameraFollowMark = 7,
    kCameraFollowObject = 8,  // MapFollowedObject pointer (served; nothing in the game posts it)
    kCameraFollowNothing = 9,
    kCameraCursorCell = 10,   // x, y
    kCameraCentre = 11,       // x, y, exact centre, step mode (0 eight frames, else one)
    kCameraCursorGlide = 12,  // x, y, speed, move view, preset
    kCameraMarkCell = 13,     // x, y
    kCameraMarkGlide = 14,    // as 12
};

struct MapCameraRequest {
    int32_t kind = 0;
    int32_t immediate = 0;
    MapCameraArgs args;
};

// The shake offset in map pixels that the map view adds to its focus point each frame: the event layer's earthquake
// and screen-adjust commands set it; (0, 0) otherwise. One pair for the program, kept while cameras come and go.
struct MapShakeOffset {
    float x = 0.0f;
    float y = 0.0f;
};
MapShakeOffset& GetMapShakeOffset();

// A second kind of followed object (follow mode 3): its display position in map pixels.
struct MapFollowedObject {
    float displayX = 0.0f;
    float displayY = 0.0f;
};

inline constexpr int32_t kMapCameraRingSlots = 13;  // at most 12 requests queued
inline constexpr int32_t kMapFramePresetCount = 5;
inline constexpr int32_t kMapFramePresetKeep = 5;  // passed for a preset: keep the current one

enum MapFollowMode : int32_t {
    kFollowCursor = 0,
    kFollowUnit = 1,
    kFollowMark = 2,
    kFollowObject = 3,
    kFollowNothing = 4,
};

class MapCameraCtrl {
public:
    explicit MapCameraCtrl(MapViewState& viewState);

    // ---- requests: 0, or -1 when the ring is full (12 queued) -------------------------------------------------------
    // An immediate request runs at once when nothing is queued or served; anything else queues. The cursor-cell
    // request (kind 10) is SetMapCursorCell (data/onmap/map_grid.h).
    int32_t Request(int32_t kind, int32_t immediate, const MapCameraArgs& args);
    int32_t SetFramePreset(int32_t preset);                 // kind 2, immediate
    int32_t SetCursorVisible(bool on);                      // kind 3, immediate
    int32_t FollowCursor();                                 // kind 5, immediate
    int32_t FollowUnit(TagMapState* unit);                  // kind 6, immediate
    int32_t FollowMark();                                   // kind 7, immediate
    int32_t FollowNothing();                                // kind 9, immediate
    int32_t SetMarkCell(int16_t x, int16_t y);              // kind 13, immediate
    // Kind 11, queued: step mode 0 eight frames, 1 one frame, 2 the map settings' cursor-move option.
    int32_t RequestMove(int16_t x, int16_t y, int32_t exactCentre, int32_t stepMode);
    // Kinds 12 and 14, queued: the cursor or mark point glides to a cell; speed > 0 pixels a frame (at most 64),
    // speed <= 0 a count of frames; with `moveView` the look-at glides to frame the cell under `preset`.
    int32_t RequestCursorMove(int16_t x, int16_t y, int32_t speed, int32_t moveView, int32_t preset);
    int32_t RequestMarkMove(int16_t x, int16_t y, int32_t speed, int32_t moveView, int32_t preset);

    // ---- direct operations ------------------------------------------------------------------------------------------
    // The frame's step (the map loop calls it last, only while the map view is shown).
    void Update();
    // One update at once through the map loop's camera frame: nothing while the map view is hidden.
    void ApplyNow();
    // A zoom tween from the current zoom (kind 1 slow, 2 fast, 3 one step, others medium); nothing for null.
    static void SetZoom(MapCameraCtrl* camera, int32_t zoom, int32_t speedKind);
    // A requested rotation to `index` (started again from the current index when `force` is set).
    void SetRotation(int32_t index, int32_t speedKind, int32_t direction, int32_t force);
    // Cursor cell, look-at and zoom at once, then five updates and the cursor marker snapped to its height.
    void SetViewImmediate(float lookAtX, float lookAtY, int32_t zoomValue, int16_t cellX, int16_t cellY);
    // The camera speed preset of the event scripts' speed index: the frame preset (0..4) that the following, the
    // centring and the glides frame their point with, so a faster preset keeps the point nearer the centre. Posted as
    // the frame-preset request (kind 2); any other value changes nothing.
    int32_t SetSpeed(int32_t preset);

    // ---- queries --------------------------------------------------------------------------------------------------
    // Bit 0 of the animation flags (the zoom tween) clear.
    bool IsMoveFinished() const { return (moveFlags & 1u) == 0; }
    bool IsZoomIdle() const { return (moveFlags & 1u) == 0; }
    bool IsRotationIdle() const { return (moveFlags & 2u) == 0; }
    // Cursor countdown run out, no user rotation, fewer than 4 queued.
    bool CanAcceptInput() const;
    // Nothing queued or served, cursor countdown run out, no user rotation.
    bool IsSettled() const;
    int32_t QueuedCount() const;

    // The look-at (map pixels) that frames the pixel point under `preset` (5: the current one).
    void ComputeFramedLookAt(float px, float py, int32_t preset, float& outX, float& outY);

    // ---- state, in the record's order ------------------------------------------------------------------------------
    MapViewState* view;
    float lookAtX = 960.0f;
    float lookAtY = 540.0f;
    int32_t zoom = kMapZoomClosest;
    int32_t userControl = 0;
    int32_t movedThisFrame = 0;
    int32_t cursorCountdown = 1;
    int32_t cursorShown = 1;
    int16_t cursorCellX = 0;
    int16_t cursorCellY = 0;
    int16_t cursorPixelX = 32;
    int16_t cursorPixelY = 32;
    LineStepper cursorStepper;
    int16_t pendingStepX = 0;
    int16_t pendingStepY = 0;
    int16_t markCellX = 0;
    int16_t markCellY = 0;
    int16_t markPixelX = 32;
    int16_t markPixelY = 32;
    LineStepper markStepper;
    int32_t followMode = kFollowCursor;
    TagMapState* followedUnit = nullptr;
    const MapFollowedObject* followedObject = nullptr;
    int32_t viewDriven = 0;
    // The look-at tween of the centring and gliding requests.
    float tweenStartX = 0.0f;
    float tweenStartY = 0.0f;
    float tweenEndX = 0.0f;
    float tweenEndY = 0.0f;
    int32_t tweenTotal = 0;
    int32_t tweenRemaining = 0;
    float tweenDeltaX = 0.0f;
    float tweenDeltaY = 0.0f;
    int32_t framePreset = 0;
    int32_t frameMode = 0;
    float frameX0 = 0.0f;
    float frameY0 = 0.0f;
    float frameX1 = 0.0f;
    float frameY1 = 0.0f;
    uint32_t moveFlags = 0;  // bit 0 zoom tween, bit 1 requested rotation
    int32_t zoomTarget = kMapZoomClosest;
    LineStepper zoomStepper;
    std::array<MapCameraRequest, kMapCameraRingSlots> ring{};
    int32_t readIndex = 0;
    int32_t writeIndex = 0;
    MapCameraRequest current;
    int32_t serving = 0;
    int32_t rotationIndex = 0;
    int32_t userRotation = 0;
    int32_t userRotationTarget = 0;
    RotationTween rotation;
    int32_t requestedRotationTarget = 0;
    // Set by kind 4, read by nothing.
    int32_t reservedFlag = 0;

private:
    // The cursor's or the mark's cell, pixel and stepper.
    struct FocusPoint {
        int16_t& cellX;
        int16_t& cellY;
        int16_t& pixelX;
        int16_t& pixelY;
        LineStepper& stepper;
    };
    FocusPoint Focus(bool mark);
    // The point on a cell's centre, its stepper stopped.
    static void PlaceAtCell(FocusPoint point, int16_t x, int16_t y);
    // The pixel coordinate of a cell's centre on one axis.
    static int16_t CellCentre(int32_t cell);

    int32_t Serve(MapCameraRequest& request, bool first);
    void ServeRequests();
    int32_t CentreOnCell(MapCameraArgs& args, bool first);
    int32_t GlidePoint(MapCameraArgs& args, bool first, bool mark);
    void SelectPreset(int32_t preset);
    // Where a screen point lies against the frame: h and v each -1, 0 or 1 (0 inside); both 0 in other modes.
    void ClassifyAgainstFrame(float u, float t, int32_t& h, int32_t& v) const;
    // The followed point in map pixels; false when nothing is followed.
    bool FollowedPoint(float& px, float& py) const;
    void KeepTargetFramed();
    void WriteCameraLookAt();
    void ApplyUserInput();
    void StartHeldDirectionStep(bool turbo);
    void CheckRotateInput();
    void StepUserRotation();
    void DriveCursorByPointer(bool turbo);
    void SetCameraYaw(float yaw);
};

// ---- the map view's camera objects --------------------------------------------------------------------------------

// The view state and the controller on it (created with the map view after its projection; frame preset 0, follow
// the cursor, cursor shown, rotation index 0, ring empty). Creating again replaces them. The controller keeps a
// pointer to its view state: release the controller first, as the map view does.
MapViewState& CreateMapViewState();
void ReleaseMapViewState();
MapViewState* GetMapViewState();
MapCameraCtrl& CreateMapCamera(MapViewState& viewState);
void ReleaseMapCamera();
// Null while the map has no camera.
MapCameraCtrl* GetMapCamera();
// Lets the player steer the camera in this frame's update.
void GrantMapCameraControl();
// The stage's rotation lock: while set, the player's rotate keys do nothing (requested rotations still run). It
// outlives the camera objects, so a map view rebuilt within the stage keeps it; the event layer clears it with the
// stage.
void SetMapRotationLocked(bool locked);
bool IsMapRotationLocked();
