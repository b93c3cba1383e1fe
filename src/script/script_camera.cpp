// The event layer's camera operations over the map camera controller.
#include "script/script_camera.h"

#include <algorithm>
#include <array>

#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "map/view/map_view.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/map_event_services.h"

namespace {

// Indexed by speed index. A count raised without a new entry here would leave a zero at the end,
// which means preset 0 and not "keep".
constexpr std::array<int32_t, kCameraSpeedIndexCount> kCameraSpeedTable{kKeepCameraPreset, 2, 0, 3, 1};
constexpr int32_t kMoveEightFrames = 0;
constexpr int32_t kMoveOneFrame = 1;
constexpr int32_t kMoveBySetting = 2;
constexpr int32_t kFastGlideFactor = 8;

// The camera when the map view is shown; null otherwise.
MapCameraCtrl* ShownCamera() { return mapview::IsMapViewHidden() ? nullptr : GetMapCamera(); }

void FollowCursorOrNothing(MapCameraCtrl& camera, bool follow) {
    if (follow) {
        camera.FollowCursor();
    } else {
        camera.FollowNothing();
    }
}

// The squad's cell, its carrier's while aboard; false when the squad is neither on the map nor aboard in play.
uint8_t PollCamera(TQLuaMng*) { return IsCameraBusy() ? kContinuationWaiting : 0; }

}  // namespace

// Polled without using the Lua manager: it reports waiting while IsCameraBusy holds and 0 once the
// camera is idle.
const ScriptContinuation kCameraIdleWait{PollCamera};

void LeaveMapCameraFree() {
    if (MapCameraCtrl* camera = GetMapCamera()) camera->FollowNothing();
}

// A squad with onMap 0 still passes when its carrierLink is not -1. On an early false x and y are
// left untouched, so callers must test the result before using them.
bool GetScriptTagCell(rask::mt::TagDun* tag, int16_t& x, int16_t& y) {
    if (tag == nullptr || (tag->State().onMap == 0 && tag->State().carrierLink == -1)) return false;
    return rask::mt::GetTagMapPosition(tag, x, y);
}

int32_t CameraSpeedPreset(int32_t speedIndex) {
    // The range test must come before the cast, since a negative index would turn into a huge
    // array position.
    if (speedIndex < 0 || speedIndex >= kCameraSpeedIndexCount) return kKeepCameraPreset;
    return kCameraSpeedTable[static_cast<std::size_t>(speedIndex)];
}

void ApplyCameraSpeedIndex(int32_t speedIndex) {
    MapCameraCtrl* camera = GetMapCamera();
    const int32_t preset = CameraSpeedPreset(speedIndex);
    // Compared with the keep value and not with zero, because preset 0 is a real choice: index 2
    // gives it.
    if (camera != nullptr && preset != kKeepCameraPreset) camera->SetSpeed(preset);
}

// An index outside the table, such as 7, still answers true although the preset stays as it was.
bool SetMapCameraSpeedIndex(int32_t speedIndex) {
    if (GetMapCamera() == nullptr || speedIndex == 0) return false;
    ApplyCameraSpeedIndex(speedIndex);
    return true;
}

int32_t ScrollMapCameraTo(int32_t x, int32_t y, int32_t speedIndex, int32_t jump) {
    MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return 0;
    ApplyCameraSpeedIndex(speedIndex);
    const auto cellX = static_cast<int16_t>(x);
    const auto cellY = static_cast<int16_t>(y);
    // The jump returns before the follow target is chosen, so the camera goes on following
    // whatever it followed before.
    if (jump == kCameraJump) {
        SetMapCursorCell(x, y);
        camera->RequestMove(cellX, cellY, 0, kMoveOneFrame);
        camera->ApplyNow();
        return 0;
    }
    FollowCursorOrNothing(*camera, speedIndex != 0);
    // Any jump value other than 0 and 1 also takes the eight-frame move.
    camera->RequestMove(cellX, cellY, 0, jump == 0 ? kMoveBySetting : kMoveEightFrames);
    return 1;
}

int32_t GlideMapCameraTo(int32_t x, int32_t y, int32_t glideSpeed, int32_t speedIndex, int32_t cursorSpeedIndex) {
    MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return 0;
    const int32_t mode = GetSkipMode();
    // A zero speed leads to the immediate branch below, so skip mode leaves nothing to wait for.
    // In fast mode a speed of 6 becomes 48, while 0 stays 0 and is still immediate.
    if (mode == kSkipModeSkip) glideSpeed = 0;
    if (mode == kSkipModeFast) glideSpeed *= kFastGlideFactor;
    ApplyCameraSpeedIndex(speedIndex);
    FollowCursorOrNothing(*camera, speedIndex != 0 || cursorSpeedIndex != 0);
    const auto cellX = static_cast<int16_t>(x);
    const auto cellY = static_cast<int16_t>(y);
    if (glideSpeed != 0) {
        const int32_t preset = CameraSpeedPreset(cursorSpeedIndex);
        // The controller has its own keep value, so -1 is translated before it is passed. Cursor
        // index 2 sends flag 1 with preset 0; index 0 sends flag 0 with the keep value.
        camera->RequestCursorMove(cellX, cellY, glideSpeed, cursorSpeedIndex != 0 ? 1 : 0,
                                  preset == kKeepCameraPreset ? kMapFramePresetKeep : preset);
        return 1;
    }
    // Applied after speedIndex, so the cursor index wins when both name a preset: indices 1 and 3
    // set preset 2, then 3.
    ApplyCameraSpeedIndex(cursorSpeedIndex);
    SetMapCursorCell(x, y);
    camera->ApplyNow();
    return 0;
}

int32_t ScrollCameraToTag(rask::mt::TagDun* tag, int32_t speedIndex, int32_t jump) {
    int16_t x = 0;
    int16_t y = 0;
    if (!GetScriptTagCell(tag, x, y)) return 0;
    return ScrollMapCameraTo(x, y, speedIndex, jump);
}

int32_t PutMapCameraOnTag(rask::mt::TagDun* tag, int32_t glideSpeed, int32_t speedIndex) {
    int16_t x = 0;
    int16_t y = 0;
    if (!GetScriptTagCell(tag, x, y)) return 0;
    return GlideMapCameraTo(x, y, glideSpeed, speedIndex, 0);
}

void FollowTagWithCamera(rask::mt::TagDun* tag, int32_t speedIndex) {
    MapCameraCtrl* camera = GetMapCamera();
    // Index 0 returns before anything changes, so an earlier follow target stays in force.
    if (speedIndex == 0 || camera == nullptr || tag == nullptr) return;
    ApplyCameraSpeedIndex(speedIndex);
    camera->FollowUnit(&tag->State());
}

void SetMapCameraPreset(int32_t preset) {
    MapCameraCtrl* camera = GetMapCamera();
    // The upper bound excludes the keep value itself, so asking to keep the preset makes no call.
    if (camera != nullptr && preset >= 0 && preset < kMapFramePresetKeep) camera->SetSpeed(preset);
}

void CenterCameraOnCell(int32_t x, int32_t y) {
    MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return;
    const auto cellX = static_cast<int16_t>(x);
    const auto cellY = static_cast<int16_t>(y);
    // The mark is placed before the camera is told to follow it, so that it does not start from
    // the mark's old cell.
    camera->SetMarkCell(cellX, cellY);
    camera->FollowMark();
    camera->RequestMove(cellX, cellY, 1, kMoveOneFrame);
}

// The frame count is passed negated: 30 goes out as -30, and 0 or less is first raised to 1 and
// goes out as -1.
void FollowCameraMove(int32_t x, int32_t y, int32_t frames, int32_t speedIndex) {
    MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return;
    ApplyCameraSpeedIndex(speedIndex);
    const int32_t preset = CameraSpeedPreset(speedIndex);
    // A speed of 0 or less is a count of frames.
    camera->RequestMarkMove(static_cast<int16_t>(x), static_cast<int16_t>(y), -std::max(frames, 1), 1,
                            preset == kKeepCameraPreset ? kMapFramePresetKeep : preset);
}

void SetFollowedCameraCell(int32_t x, int32_t y) {
    if (MapCameraCtrl* camera = GetMapCamera()) camera->SetMarkCell(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// A hidden map view counts as idle even with requests queued, so a script waiting on
// kCameraIdleWait is not held up by a view that is not shown.
bool IsCameraBusy() {
    const MapCameraCtrl* camera = ShownCamera();
    if (camera == nullptr) return false;
    return camera->QueuedCount() > 0 || camera->serving != 0 || !camera->IsZoomIdle() || !camera->IsRotationIdle();
}

// Gives the same answer as IsCameraBusy, so a running zoom or rotation counts as scrolling too.
bool IsMapCameraScrolling() { return IsCameraBusy(); }
