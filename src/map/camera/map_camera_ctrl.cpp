// The map camera controller: requests, the frame's update, zoom and rotation tweens and the framing of the followed
// point. The player's steering lives in map_camera_input.cpp.
#include "map/camera/map_camera_ctrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/boot/debug_trace.h"
#include "app/input/mouse_state.h"
#include "app/settings/map_services.h"
#include "data/records/tag_map_state.h"
#include "map/camera/map_camera_matrices.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/cursor_marker.h"
#include "map/geometry/map_geometry.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "rules/units/angle_wrap.h"

namespace {

constexpr float kPi = 3.1415925f;  // the rotation ease's value of pi
constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr float kScreenCentreX = 960.0f;
constexpr float kScreenCentreY = 540.0f;
// One slot stays free, so equal read and write indices can only mean an empty ring.
constexpr int32_t kRingCapacity = kMapCameraRingSlots - 1;

// In mode 1 only x0 and y0 count; they are the point itself and the second corner is unused.
struct FramePreset {
    int32_t mode;  // 0 rectangle, 1 point
    float x0, y0, x1, y1;
};

constexpr FramePreset kFramePresets[kMapFramePresetCount] = {
    {0, 284.44446f, 128.0f, 1635.5555f, 909.3333f},      // default, wide
    {0, 284.44446f, 128.0f, 1635.5555f, 575.1111f},      // upper part of the screen
    {1, 960.0f, 540.0f, 0.0f, 0.0f},                     // the point at the screen centre
    {0, 533.3333f, 284.44446f, 1386.6666f, 575.1111f},   // narrow
    {0, 284.44446f, 284.44446f, 1635.5555f, 952.0f},     // lower part of the screen
};

// Each step up in index turns the yaw back by 90 degrees, also from index 3 to 0, where 45 - 90 =
// -45 is the same direction as 315. RotationTween::Start relies on this even spacing.
constexpr float kRotationYaws[4] = {315.0f, 225.0f, 135.0f, 45.0f};


// The camera holds a pointer to the view state it was created with, so the view has to outlive
// every use of the camera.
struct CameraObjects {
    std::optional<MapViewState> view;
    std::optional<MapCameraCtrl> camera;
    bool rotationLocked = false;
};

CameraObjects& Objects() {
    static CameraObjects objects;
    return objects;
}

// -1, 0 or 1 by the sign of a difference; 0 below the float epsilon.
int32_t SignBeyondEpsilon(float d) {
    if (std::fabs(d) < kFloatEpsilon) return 0;
    return d < 0.0f ? -1 : 1;
}

// Where the screen segment from (mx, my) to (qx, qy) crosses the line `value` of one axis within [low, high] of the
// other; `horizontal` for a line of constant y.
bool CrossEdge(float mx, float my, float qx, float qy, bool horizontal, float value, float low, float high,
               float& ex, float& ey) {
    const float from = horizontal ? my : mx;
    const float to = horizontal ? qy : qx;
    // A segment parallel to the line has no single crossing; leaving here also avoids the division
    // by zero below.
    if (to == from) return false;
    const float s = (value - from) / (to - from);
    if (s < 0.0f || s > 1.0f) return false;
    const float other = horizontal ? mx + s * (qx - mx) : my + s * (qy - my);
    if (other < low || other > high) return false;
    ex = horizontal ? other : value;
    ey = horizontal ? value : other;
    return true;
}

}  // namespace

// ---- small records ------------------------------------------------------------------------------------------------

void MapViewState::SetZoom(int32_t z) {
    // The zoom is a 16.16 fraction and a larger value brings the camera closer: a fraction of
    // 0.3125 gives distance 125, and 1.0 gives 125 - 0.6875 * 145.45454 = 25. Without a projection
    // only the view's own values change.
    zoom = std::clamp(z, kMapZoomFarthest, kMapZoomClosest);
    atClosest = zoom == kMapZoomClosest ? 1 : 0;
    zoomFraction = static_cast<float>(zoom) / 65536.0f;
    if (MapProjection* projection = GetMapProjection()) {
        projection->camera.pose.distance = 125.0f - (zoomFraction - 0.3125f) * 145.45454f;
    }
}

// The mask wraps any index into the table: 4 gives row 0 and -1 gives row 3.
float RotationIndexYaw(int32_t index) { return kRotationYaws[index & 3]; }

// Forward means rising index and falling yaw. Direction 1 goes backward, 2 or more takes the
// shorter way, and other values go forward; a half turn counts as forward. From 0 to 3 with
// direction 2, forward is 3 and backward 1, so the yaw runs from 315 to 405, which is 45, the yaw
// of index 3. Equal indices give a full turn of four quarters.
void RotationTween::Start(int32_t from, int32_t to, int32_t speedKind, int32_t direction) {
    startYaw = RotationIndexYaw(from);
    int32_t forward = to - from;
    if (forward <= 0) forward += 4;
    int32_t backward = from - to;
    if (backward <= 0) backward += 4;
    const bool goBackward = direction == 1 || (direction >= 2 && forward == 3);
    const int32_t count = goBackward ? backward : forward;
    endYaw = goBackward ? startYaw + static_cast<float>(backward) * 90.0f
                        : startYaw - static_cast<float>(forward) * 90.0f;
    delta = endYaw - startYaw;
    // Frames grow with the quarter turns: 30 each by default, 60 for speed 1 and 15 for speed 2,
    // so a half turn at speed 2 takes 30. Speed 3 takes a single step however far the turn goes.
    int32_t steps = count * 30;
    if (speedKind == 1) steps = count * 60;
    if (speedKind == 2) steps = count * 15;
    if (speedKind == 3) steps = 1;
    remaining = total = steps;
    done = 0;
}

// Returns -1 and leaves yaw alone when no steps remain. The half-cosine ease starts and ends
// slowly: halfway through a turn from 315 to 405 the raw yaw is 360. The last step uses endYaw
// itself, so rounding in the cosine cannot leave the camera slightly off. Raw yaws can leave the 0
// to 360 range, hence the normalising.
int32_t RotationTween::Step(float& yaw) {
    if (remaining == 0) return -1;
    ++done;
    --remaining;
    if (remaining == 0) {
        yaw = NormalizeAngle360(endYaw);
        return 0;
    }
    const float t = static_cast<float>(done) / static_cast<float>(total);
    const float ease = std::clamp(0.5f - 0.5f * std::cos(t * kPi), 0.0f, 1.0f);
    yaw = NormalizeAngle360(startYaw + ease * delta);
    return 0;
}

// Both coordinates share word 0 as two 16-bit halves, so the extra values start at word 1. The
// meaning of a, b and c depends on the request kind that reads them back, and the order here must
// match those WordAt calls.
MapCameraArgs MapCameraArgs::Cell(int16_t x, int16_t y, int32_t a, int32_t b, int32_t c) {
    MapCameraArgs args;
    std::memcpy(&args.bytes[0], &x, 2);
    std::memcpy(&args.bytes[2], &y, 2);
    args.SetWordAt(1, a);
    args.SetWordAt(2, b);
    args.SetWordAt(3, c);
    return args;
}

MapCameraArgs MapCameraArgs::Word(int32_t value) {
    MapCameraArgs args;
    args.SetWordAt(0, value);
    return args;
}

// Only the address is stored, at the start of the same bytes the words use, so such a request
// carries no other argument. The object must stay alive until the request is served and for as
// long as it is followed.
MapCameraArgs MapCameraArgs::Pointer(const void* pointer) {
    MapCameraArgs args;
    std::memcpy(args.bytes.data(), &pointer, sizeof pointer);
    return args;
}

int16_t MapCameraArgs::X() const {
    int16_t v = 0;
    std::memcpy(&v, &bytes[0], 2);
    return v;
}

int16_t MapCameraArgs::Y() const {
    int16_t v = 0;
    std::memcpy(&v, &bytes[2], 2);
    return v;
}

int32_t MapCameraArgs::WordAt(int n) const {
    int32_t v = 0;
    std::memcpy(&v, &bytes[static_cast<size_t>(4 * n)], 4);
    return v;
}

void MapCameraArgs::SetWordAt(int n, int32_t value) { std::memcpy(&bytes[static_cast<size_t>(4 * n)], &value, 4); }

void* MapCameraArgs::PointerValue() const {
    void* pointer = nullptr;
    std::memcpy(&pointer, bytes.data(), sizeof pointer);
    return pointer;
}

// ---- the controller -----------------------------------------------------------------------------------------------

MapCameraCtrl::MapCameraCtrl(MapViewState& viewState) : view(&viewState) { SelectPreset(0); }

// An unknown preset leaves the current frame as it is.
void MapCameraCtrl::SelectPreset(int32_t preset) {
    if (preset < 0 || preset >= kMapFramePresetCount) return;
    const FramePreset& row = kFramePresets[preset];
    framePreset = preset;
    frameMode = row.mode;
    frameX0 = row.x0;
    frameY0 = row.y0;
    frameX1 = row.x1;
    frameY1 = row.y1;
}

int32_t MapCameraCtrl::QueuedCount() const {
    // Adding the slot count first keeps the result from going negative once the write index has
    // wrapped: write 1 and read at the last slot gives 2.
    return (writeIndex - readIndex + kMapCameraRingSlots) % kMapCameraRingSlots;
}

// Returns -1 and drops the request when the ring is full, even for an immediate one. An immediate
// request runs inside this call only if nothing is queued or being served; otherwise it queues, so
// requests take effect in the order they were made. A result of 0 therefore means accepted, not
// finished.
int32_t MapCameraCtrl::Request(int32_t kind, int32_t immediate, const MapCameraArgs& args) {
    if (QueuedCount() >= kRingCapacity) return -1;
    const int32_t pending = QueuedCount() + (serving != 0 ? 1 : 0);
    if (pending == 0 && immediate != 0) {
        // This copy is gone after the call and the result is ignored, so an immediate kind has to
        // finish on its first call.
        MapCameraRequest request{kind, immediate, args};
        Serve(request, true);
        return 0;
    }
    ring[static_cast<size_t>(writeIndex)] = MapCameraRequest{kind, immediate, args};
    writeIndex = (writeIndex + 1) % kMapCameraRingSlots;
    return 0;
}

int32_t MapCameraCtrl::SetFramePreset(int32_t preset) { return Request(kCameraFramePreset, 1, MapCameraArgs::Word(preset)); }
// Selects a frame preset, not a speed; a value outside the table is ignored and still returns 0.
int32_t MapCameraCtrl::SetSpeed(int32_t preset) {
    return preset >= 0 && preset < kMapFramePresetCount ? SetFramePreset(preset) : 0;
}
int32_t MapCameraCtrl::SetCursorVisible(bool on) {
    return Request(kCameraCursorShown, 1, MapCameraArgs::Word(on ? 1 : 0));
}
int32_t MapCameraCtrl::FollowCursor() { return Request(kCameraFollowCursor, 1, {}); }
int32_t MapCameraCtrl::FollowUnit(TagMapState* unit) {
    return Request(kCameraFollowUnit, 1, MapCameraArgs::Pointer(unit));
}
int32_t MapCameraCtrl::FollowMark() { return Request(kCameraFollowMark, 1, {}); }
int32_t MapCameraCtrl::FollowNothing() { return Request(kCameraFollowNothing, 1, {}); }
int32_t MapCameraCtrl::SetMarkCell(int16_t x, int16_t y) { return Request(kCameraMarkCell, 1, MapCameraArgs::Cell(x, y)); }

int32_t MapCameraCtrl::RequestMove(int16_t x, int16_t y, int32_t exactCentre, int32_t stepMode) {
    // Mode 2 asks for the player's cursor option, read now and not when the request is served. The
    // result reaches CentreOnCell as word 2, where 1 jumps in one frame and 0 takes eight.
    if (stepMode == 2) stepMode = GetCursorMoveOption() == 1 ? 1 : 0;
    return Request(kCameraCentre, 0, MapCameraArgs::Cell(x, y, exactCentre, stepMode));
}

int32_t MapCameraCtrl::RequestCursorMove(int16_t x, int16_t y, int32_t speed, int32_t moveView, int32_t preset) {
    return Request(kCameraCursorGlide, 0, MapCameraArgs::Cell(x, y, speed, moveView, preset));
}

int32_t MapCameraCtrl::RequestMarkMove(int16_t x, int16_t y, int32_t speed, int32_t moveView, int32_t preset) {
    return Request(kCameraMarkGlide, 0, MapCameraArgs::Cell(x, y, speed, moveView, preset));
}

// Returns 1 when the request is finished and 0 when it needs another call next frame. The first
// call sets the work up; later calls get the same arguments by reference, which lets a kind keep
// its progress in them, as the wait counter does.
int32_t MapCameraCtrl::Serve(MapCameraRequest& request, bool first) {
    MapCameraArgs& args = request.args;
    switch (request.kind) {
        case kCameraWait: {
            // Finishes on the call that finds the counter at 3: three frames after the first call.
            const int32_t counter = args.WordAt(0);
            if (first) {
                args.SetWordAt(0, 1);
                return 0;
            }
            if (counter == 3) return 1;
            args.SetWordAt(0, counter + 1);
            return 0;
        }
        case kCameraFramePreset:
            SelectPreset(args.WordAt(0));
            return 1;
        case kCameraCursorShown:
            cursorShown = args.WordAt(0) != 0 ? 1 : 0;
            return 1;
        case kCameraReserved:
            reservedFlag = args.WordAt(0);
            return 1;
        case kCameraFollowCursor:
        case kCameraFollowMark:
        case kCameraFollowNothing:
            followMode = request.kind == kCameraFollowCursor ? kFollowCursor
                         : request.kind == kCameraFollowMark ? kFollowMark
                                                           : kFollowNothing;
            // Each follow request clears the pointers it does not use, so a former unit or object
            // is not kept after the follow mode changes.
            followedUnit = nullptr;
            followedObject = nullptr;
            return 1;
        case kCameraFollowUnit:
            followMode = kFollowUnit;
            followedUnit = static_cast<TagMapState*>(args.PointerValue());
            followedObject = nullptr;
            return 1;
        case kCameraFollowObject:
            followMode = kFollowObject;
            followedObject = static_cast<const MapFollowedObject*>(args.PointerValue());
            followedUnit = nullptr;
            return 1;
        case kCameraCursorCell:
        case kCameraMarkCell:
            PlaceAtCell(Focus(request.kind == kCameraMarkCell), args.X(), args.Y());
            return 1;
        case kCameraCentre:
            return CentreOnCell(args, first);
        case kCameraCursorGlide:
            return GlidePoint(args, first, false);
        case kCameraMarkGlide:
            return GlidePoint(args, first, true);
        // An unknown kind counts as finished, or it would block the queue for good.
        default:
            return 1;
    }
}

// Runs at most one lasting request per frame. While one is being served, it gets its step and
// nothing else starts, even if it finishes now. Otherwise immediate requests are taken in a row up
// to and including the first lasting one. With preset, follow, glide, preset queued, the first
// three start this frame and the last waits until the frame after the glide ends.
void MapCameraCtrl::ServeRequests() {
    if (serving != 0) {
        if (Serve(current, false) == 1) serving = 0;
        return;
    }
    while (QueuedCount() > 0) {
        // Copied out because the freed slot may be overwritten by a new request while this one is
        // still running and keeping its progress in its arguments.
        current = ring[static_cast<size_t>(readIndex)];
        readIndex = (readIndex + 1) % kMapCameraRingSlots;
        const int32_t finished = Serve(current, true);
        if (current.immediate != 0) continue;  // an immediate kind that did not finish is dropped
        if (finished == 0) serving = 1;
        break;
    }
}

// Puts the cursor on the cell at once and then eases only the view. With word 1 set the cell goes
// to the screen centre; otherwise the view moves only if the cell lies outside the current frame.
// If the view need not move, it finishes on the first call.
int32_t MapCameraCtrl::CentreOnCell(MapCameraArgs& args, bool first) {
    // The first flag keeps the player's steering out of this frame, and the second stops
    // KeepTargetFramed from overwriting the look-at set here.
    movedThisFrame = 1;
    viewDriven = 1;
    if (first) {
        PlaceAtCell(Focus(false), args.X(), args.Y());
        const float px = cursorPixelX;
        const float py = cursorPixelY;
        float endX = lookAtX;
        float endY = lookAtY;
        if (args.WordAt(1) != 0) {
            const PixelPoint centred = LookAtForScreenPosition(px, py, kScreenCentreX, kScreenCentreY);
            if (std::fabs(centred.x - lookAtX) <= kFloatEpsilon && std::fabs(centred.y - lookAtY) <= kFloatEpsilon) {
                return 1;
            }
            endX = centred.x;
            endY = centred.y;
        } else {
            const ScreenPoint s = PixelToScreen(px, py);
            int32_t h = 0;
            int32_t v = 0;
            ClassifyAgainstFrame(s.x, s.y, h, v);
            if (h == 0 && v == 0) return 1;
            ComputeFramedLookAt(px, py, kMapFramePresetKeep, endX, endY);
        }
        tweenStartX = lookAtX;
        tweenStartY = lookAtY;
        tweenEndX = endX;
        tweenEndY = endY;
        tweenTotal = tweenRemaining = args.WordAt(2) != 0 ? 1 : 8;
    }
    // The first call already moves. With a total of 8 the frames left run from 7 to 0, so the
    // first frame covers 1 - 49/64, about 23 percent of the way, and each later one less. With a
    // total of 1 the first frame lands on the end.
    const int32_t r = tweenRemaining - 1;
    lookAtX = EaseQuadratic(tweenStartX, tweenEndX, tweenTotal, r);
    lookAtY = EaseQuadratic(tweenStartY, tweenEndY, tweenTotal, r);
    if (tweenRemaining-- <= 1) {
        lookAtX = tweenEndX;
        lookAtY = tweenEndY;
        return 1;
    }
    return 0;
}

// The members are references into the controller, so a FocusPoint passed by value still changes
// the real cursor or mark. This lets both share PlaceAtCell and GlidePoint.
MapCameraCtrl::FocusPoint MapCameraCtrl::Focus(bool mark) {
    if (mark) return {markCellX, markCellY, markPixelX, markPixelY, markStepper};
    return {cursorCellX, cursorCellY, cursorPixelX, cursorPixelY, cursorStepper};
}

// Used for rows as well as columns, so it relies on cells having the same spacing on both axes.
int16_t MapCameraCtrl::CellCentre(int32_t cell) { return static_cast<int16_t>(CellToPixel(cell, 0).x); }

void MapCameraCtrl::PlaceAtCell(FocusPoint point, int16_t x, int16_t y) {
    point.cellX = x;
    point.cellY = y;
    point.pixelX = CellCentre(x);
    point.pixelY = CellCentre(y);
    // Ends any walk in progress, which would otherwise carry on from its old position on its next
    // step.
    point.stepper.Stop();
}

// Walks the cursor or the mark to a cell in a straight line, one step per call including the
// first. With moveView the look-at travels along in equal parts and arrives on the same frame;
// without it, KeepTargetFramed stays in charge of the view.
int32_t MapCameraCtrl::GlidePoint(MapCameraArgs& args, bool first, bool mark) {
    const FocusPoint point = Focus(mark);
    LineStepper& stepper = point.stepper;
    int16_t& pixelX = point.pixelX;
    int16_t& pixelY = point.pixelY;
    const int32_t speed = args.WordAt(1);
    const bool moveView = args.WordAt(2) != 0;
    movedThisFrame = 1;
    if (moveView) viewDriven = 1;
    if (first) {
        stepper.Stop();
        const int32_t targetX = CellCentre(args.X());
        const int32_t targetY = CellCentre(args.Y());
        int32_t steps = 1;
        // A positive speed is pixels per frame, capped at 64: 200 pixels at speed 16 take 12
        // frames, and at speed 100 they take 200 / 64 = 3. Zero or less gives the frame count
        // directly, so -10 takes 10 frames and 0 takes one. The lower bound of 1 also protects the
        // divisions by steps below.
        if (speed > 0) {
            const double dx = targetX - pixelX;
            const double dy = targetY - pixelY;
            const auto distance = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
            steps = std::max(distance / std::min(speed, 64), 1);
        } else {
            steps = std::max(-speed, 1);
        }
        stepper.Init(pixelX, pixelY, targetX, targetY, steps);
        if (moveView) {
            // The end of the view is worked out once, for the target and not for the moving point,
            // using the preset in word 3 for this move only.
            ComputeFramedLookAt(static_cast<float>(targetX), static_cast<float>(targetY), args.WordAt(3), tweenEndX,
                                tweenEndY);
            tweenDeltaX = (tweenEndX - lookAtX) / static_cast<float>(steps);
            tweenDeltaY = (tweenEndY - lookAtY) / static_cast<float>(steps);
        }
    }
    int32_t x = 0;
    int32_t y = 0;
    if (stepper.Step(x, y) == 0) {
        pixelX = static_cast<int16_t>(x);
        pixelY = static_cast<int16_t>(y);
    }
    if (moveView) {
        lookAtX += tweenDeltaX;
        lookAtY += tweenDeltaY;
    }
    if (stepper.IsActive()) return 0;
    // During the glide only the pixel position moves; the cell changes here, on the last frame.
    PlaceAtCell(point, args.X(), args.Y());
    if (moveView) {
        // Adding the same float share many times can miss the end slightly, so the exact value is
        // set.
        lookAtX = tweenEndX;
        lookAtY = tweenEndY;
    }
    return 1;
}

// One frame of the camera. Requests go first, then the zoom and rotation tweens; the player steers
// only if none of these moved anything. Framing then corrects the look-at, and the result is
// published to the view. The view's zoom must be written after KeepTargetFramed, which detects a
// zoom change by comparing it with the controller's. The three frame flags are cleared at the end,
// so control must be granted again before each update.
void MapCameraCtrl::Update() {
    if (cursorCountdown > 0) --cursorCountdown;
    ServeRequests();
    if ((moveFlags & 1u) != 0) {
        movedThisFrame = 1;
        int32_t x = 0;
        int32_t y = 0;
        // The line walk is used for one value: y goes from 0 to 0 and is ignored.
        if (zoomStepper.Step(x, y) == 0) zoom = x;
        if (!zoomStepper.IsActive()) moveFlags &= ~1u;
    }
    if ((moveFlags & 2u) != 0) {
        movedThisFrame = 1;
        float yaw = 0.0f;
        if (rotation.Step(yaw) == 0) SetCameraYaw(yaw);
        if (rotation.remaining == 0) {
            moveFlags &= ~2u;
            // The index changes only when the turn is over; until then it still names the
            // direction the turn started from.
            rotationIndex = requestedRotationTarget;
        }
    }
    if (userControl != 0 && movedThisFrame == 0) {
        ApplyUserInput();
        GetMouseState().RequestCapture();
    } else {
        GetMouseState().RequestRelease();
    }
    KeepTargetFramed();
    userControl = 0;
    movedThisFrame = 0;
    viewDriven = 0;
    view->SetZoom(zoom);
    view->lookAtX = lookAtX;
    view->lookAtY = lookAtY;
    UpdateCursorMarker(cursorPixelX, cursorPixelY);
}

void MapCameraCtrl::ApplyNow() { UpdateMapCamera(); }

// The step count follows the distance: a change of 7680 takes 10 frames by default, 30 at speed 1,
// 6 at speed 2 and one at speed 3. Calling it during a zoom starts again from the zoom reached so
// far.
void MapCameraCtrl::SetZoom(MapCameraCtrl* camera, int32_t zoom, int32_t speedKind) {
    if (camera == nullptr) return;
    camera->zoomTarget = std::clamp(zoom, kMapZoomFarthest, kMapZoomClosest);
    const int32_t d = std::abs(camera->zoom - camera->zoomTarget);
    int32_t steps = d / 768;
    if (speedKind == 1) steps = d / 256;
    if (speedKind == 2) steps = d / 1280;
    if (speedKind == 3) steps = 1;
    // At least one step is passed because LineStepper::Init reads 0 as one step per unit: a change
    // of 500 gives 500 / 768 = 0 and would otherwise crawl for 500 frames.
    camera->zoomStepper.Init(camera->zoom, 0, camera->zoomTarget, 0, std::max(steps, 1));
    camera->moveFlags |= 1u;
}

// Asking for the current index starts no turn unless forced; a forced one makes a full turn,
// because RotationTween::Start counts equal indices as four quarters.
void MapCameraCtrl::SetRotation(int32_t index, int32_t speedKind, int32_t direction, int32_t force) {
    if (index != rotationIndex || force != 0) {
        requestedRotationTarget = index;
        rotation.Start(rotationIndex, index, speedKind, direction);
        moveFlags |= 2u;
    } else {
        moveFlags &= ~2u;
    }
}

void MapCameraCtrl::SetViewImmediate(float x, float y, int32_t zoomValue, int16_t cellX, int16_t cellY) {
    PlaceAtCell(Focus(false), cellX, cellY);
    lookAtX = x;
    lookAtY = y;
    zoom = std::clamp(zoomValue, kMapZoomFarthest, kMapZoomClosest);
    // Written to the view before the updates below, so that KeepTargetFramed does not see a zoom
    // change and take its zooming branch.
    view->SetZoom(zoom);
    view->lookAtX = x;
    view->lookAtY = y;
    // The camera looks there before the first update frames anything, or that update would frame the cursor against
    // the old view.
    WriteCameraLookAt();
    // These are full updates: waiting requests and running tweens advance too, and framing may
    // still shift the look-at away from x and y if the followed point is outside the frame.
    for (int i = 0; i < 5; ++i) Update();
    SnapCursorMarker();
}

// Looser than IsSettled: up to three requests may be waiting and one may be in service, so input
// can be queued ahead. Neither test looks at moveFlags, so a running zoom or a turn from
// SetRotation does not hold them back.
bool MapCameraCtrl::CanAcceptInput() const {
    return cursorCountdown <= 0 && userRotation == 0 && QueuedCount() < 4;
}

bool MapCameraCtrl::IsSettled() const {
    return QueuedCount() == 0 && serving == 0 && cursorCountdown <= 0 && userRotation == 0;
}

void MapCameraCtrl::SetCameraYaw(float yaw) {
    if (MapProjection* projection = GetMapProjection()) projection->camera.SetYawDegrees(yaw);
}

// ---- framing ------------------------------------------------------------------------------------------------------

void MapCameraCtrl::ClassifyAgainstFrame(float u, float t, int32_t& h, int32_t& v) const {
    h = 0;
    v = 0;
    if (frameMode == 0) {
        h = u < frameX0 ? -1 : u > frameX1 ? 1 : 0;
        v = t < frameY0 ? -1 : t > frameY1 ? 1 : 0;
    } else if (frameMode == 1) {
        h = SignBeyondEpsilon(u - frameX0);
        v = SignBeyondEpsilon(t - frameY0);
    }
}

// Returns false when there is nothing to follow, including a follow mode whose pointer is null;
// the caller then leaves the look-at alone.
bool MapCameraCtrl::FollowedPoint(float& px, float& py) const {
    switch (followMode) {
        case kFollowCursor:
            px = cursorPixelX;
            py = cursorPixelY;
            return true;
        case kFollowUnit: {
            if (followedUnit == nullptr) return false;
            // The drawing position holds (pixel x, height, pixel y) as floats.
            float position[3] = {};
            mapfx::GetDrawingPosition(*followedUnit, position);
            px = position[0];
            py = position[2];
            return true;
        }
        case kFollowMark:
            px = markPixelX;
            py = markPixelY;
            return true;
        case kFollowObject:
            if (followedObject == nullptr) return false;
            px = followedObject->displayX;
            py = followedObject->displayY;
            return true;
        default:
            return false;
    }
}

// Finds the look-at that brings a map point back into the frame with the smallest shift towards
// its centre line. It starts from the view's look-at, the one last published, and not from the
// controller's. A point already inside returns that look-at unchanged.
void MapCameraCtrl::ComputeFramedLookAt(float px, float py, int32_t preset, float& outX, float& outY) {
    const int32_t previous = framePreset;
    if (preset != kMapFramePresetKeep) SelectPreset(preset);

    // T: the point at the height of its cell; L: the view's look-at on the ground.
    const CellPoint cell = PixelToCell(px, py);
    const MapVector t = PixelToWorld(px, py);
    const float height = GetCellHeight(cell.x, cell.y);
    const MapCell* cellRecord = GetMapGrid().At(cell.x, cell.y);
    // Outside the grid there is no cell record, so the plane at height 0 is used.
    const int32_t heightByte = cellRecord != nullptr ? cellRecord->height : 0;
    const ScreenPoint s = WorldToScreen(t.x, height, t.z);
    const MapVector l = PixelToWorld(view->lookAtX, view->lookAtY);

    int32_t h = 0;
    int32_t v = 0;
    ClassifyAgainstFrame(s.x, s.y, h, v);

    MapVector result = l;
    if (h != 0 || v != 0) {
        if (frameMode == 1) {
            const MapVector p = ScreenToPlane(frameX0, frameY0, heightByte);
            // Differences under 0.01 on both axes are left alone, so a point that is almost on
            // target does not keep nudging the view.
            if (std::fabs(t.x - p.x) >= 0.01f || std::fabs(t.z - p.z) >= 0.01f) {
                result.x = l.x + (t.x - p.x);
                result.z = l.z + (t.z - p.z);
            }
        } else {
            // The target is moved to where the line from the frame's centre to it leaves the
            // rectangle, not to the centre itself. In the default preset the centre is (960,
            // 518.67); a target at (1860, 518.67) crosses the right edge at s = 675.56 / 900 =
            // 0.75, so it is brought to x = 1635.56 at the same height.
            const float mx = (frameX0 + frameX1) / 2.0f;
            const float my = (frameY0 + frameY1) / 2.0f;
            float ex = 0.0f;
            float ey = 0.0f;
            const bool crossed = CrossEdge(mx, my, s.x, s.y, true, frameY0, frameX0, frameX1, ex, ey) ||
                                 CrossEdge(mx, my, s.x, s.y, true, frameY1, frameX0, frameX1, ex, ey) ||
                                 CrossEdge(mx, my, s.x, s.y, false, frameX0, frameY0, frameY1, ex, ey) ||
                                 CrossEdge(mx, my, s.x, s.y, false, frameX1, frameY0, frameY1, ex, ey);
            float share = 1.0f;
            if (crossed) {
                // While the player is rotating, only half of the gap is closed per call, which
                // softens the correction.
                if (userRotation != 0) share = 0.5f;
            } else {
                DebugTrace("交点ナシ？");
                ex = mx;
                ey = my;
            }
            const MapVector p = ScreenToPlane(ex, ey, heightByte);
            // p is the ground point now seen at the chosen screen position, so shifting the
            // look-at by t - p brings the target there.
            result.x = l.x + (t.x - p.x) * share;
            result.z = l.z + (t.z - p.z) * share;
        }
    }
    const PixelPoint pixels = WorldToPixel(result.x, result.z);
    outX = pixels.x;
    outY = pixels.y;
    // The preset was switched only for this calculation; a return added above this line would
    // leave it switched.
    if (preset != kMapFramePresetKeep) SelectPreset(previous);
}

void MapCameraCtrl::KeepTargetFramed() {
    float px = 0.0f;
    float py = 0.0f;
    // Skipped on frames where a request drives the view, so that framing does not fight the tween.
    // The look-at is still written to the projection below in that case.
    if (followMode != kFollowNothing && viewDriven == 0 && FollowedPoint(px, py)) {
        float framedX = lookAtX;
        float framedY = lookAtY;
        ComputeFramedLookAt(px, py, kMapFramePresetKeep, framedX, framedY);
        if (view->zoom != zoom) {
            // A zoom change this frame: the point keeps its place on the screen instead.
            const ScreenPoint s = PixelToScreen(px, py);
            const int32_t oldZoom = view->zoom;
            view->SetZoom(zoom);
            const PixelPoint kept = LookAtForScreenPosition(px, py, s.x, s.y);
            view->SetZoom(oldZoom);
            framedX = kept.x;
            framedY = kept.y;
        }
        lookAtX = framedX;
        lookAtY = framedY;
    }
    WriteCameraLookAt();
}

void MapCameraCtrl::WriteCameraLookAt() {
    MapProjection* projection = GetMapProjection();
    if (projection == nullptr) return;
    const MapShakeOffset& shake = GetMapShakeOffset();
    // The shake goes only into the projection's pose and not into lookAtX and lookAtY, so it
    // cannot build up from frame to frame.
    const MapVector world = PixelToWorld(lookAtX + shake.x, lookAtY + shake.y);
    projection->camera.pose.lookAtX = world.x;
    projection->camera.pose.lookAtY = 0.0f;
    projection->camera.pose.lookAtZ = world.z;
}

// ---- the camera objects -------------------------------------------------------------------------------------------

MapShakeOffset& GetMapShakeOffset() {
    static MapShakeOffset shake;
    return shake;
}

MapViewState& CreateMapViewState() {
    CameraObjects& objects = Objects();
    // Replaces any existing view state with a fresh one.
    objects.view.emplace();
    return *objects.view;
}

void ReleaseMapViewState() { Objects().view.reset(); }

MapViewState* GetMapViewState() {
    auto& view = Objects().view;
    return view ? &*view : nullptr;
}

MapCameraCtrl& CreateMapCamera(MapViewState& viewState) {
    CameraObjects& objects = Objects();
    // Replaces any existing camera, so its queued requests and follow mode are lost.
    objects.camera.emplace(viewState);
    return *objects.camera;
}

void ReleaseMapCamera() { Objects().camera.reset(); }

MapCameraCtrl* GetMapCamera() {
    auto& camera = Objects().camera;
    return camera ? &*camera : nullptr;
}

void GrantMapCameraControl() {
    // Lasts for one update only, since Update clears it; without a camera the call does nothing.
    if (MapCameraCtrl* camera = GetMapCamera()) camera->userControl = 1;
}

void SetMapRotationLocked(bool locked) { Objects().rotationLocked = locked; }

bool IsMapRotationLocked() { return Objects().rotationLocked; }
