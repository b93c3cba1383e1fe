// The event layer's operations on the map camera and cursor: scrolls and glides to a cell, the camera speed index and
// the wait for the camera. Each speaks to the map camera controller through its requests; with no camera, or while the
// map view is hidden, they do nothing and there is nothing to wait for. Main thread only.
#pragma once
#include <cstdint>

struct ScriptContinuation;
namespace rask::mt {
class TagDun;
}

// The camera speed index: 0 keeps the current preset, 1..4 give presets 2, 0, 3, 1; 5 and above keep it too.
inline constexpr int32_t kCameraSpeedIndexCount = 5;
inline constexpr int32_t kKeepCameraPreset = -1;
// The preset of an index; kKeepCameraPreset for 0 and for an index outside the table.
int32_t CameraSpeedPreset(int32_t speedIndex);
// Sets the index's preset (MapCameraCtrl::SetSpeed) unless the index keeps the current one.
void ApplyCameraSpeedIndex(int32_t speedIndex);
// False without a map camera or for index 0; otherwise applies the index and answers true.
bool SetMapCameraSpeedIndex(int32_t speedIndex);

inline constexpr int32_t kCameraJump = 1;
// Applies the speed index. A jump (1) puts the cursor on the cell and brings the camera there at once: 0. Otherwise
// the camera follows the cursor (a non-zero index) or stays free (0) and is asked to centre the cell over eight
// frames, or with jump 0 over the player's cursor-move setting: 1 while that scroll runs.
int32_t ScrollMapCameraTo(int32_t x, int32_t y, int32_t speedIndex, int32_t jump);
// The cursor glides to the cell at `glideSpeed` pixels a frame (0 in skip mode, 8 times as fast in fast-forward),
// the view with it and framed by the cursor index's preset when that index is not 0: 1 while it glides. A speed of 0
// applies the cursor index and puts the cursor there at once: 0.
int32_t GlideMapCameraTo(int32_t x, int32_t y, int32_t glideSpeed, int32_t speedIndex, int32_t cursorSpeedIndex);
// The camera follows nothing: it stays where it is until it is moved.
void LeaveMapCameraFree();
// The cell of a squad on the map or aboard a carrier (the carrier's cell); false for none.
bool GetScriptTagCell(rask::mt::TagDun* tag, int16_t& x, int16_t& y);
// ScrollMapCameraTo on the squad's cell (its carrier's while aboard); 0 for a squad that is not on the map.
int32_t ScrollCameraToTag(rask::mt::TagDun* tag, int32_t speedIndex, int32_t jump);
// GlideMapCameraTo on the squad's cell with cursor index 0; 0 for a squad that is not on the map.
int32_t PutMapCameraOnTag(rask::mt::TagDun* tag, int32_t glideSpeed, int32_t speedIndex);
// Nothing for index 0; otherwise applies the index and makes the camera follow the squad.
void FollowTagWithCamera(rask::mt::TagDun* tag, int32_t speedIndex);
// The camera speed preset itself (0..4; kMapFramePresetKeep keeps the current one); nothing without a camera.
void SetMapCameraPreset(int32_t preset);
// The camera's followed point is put on the cell and the camera centred there at once (the cursor goes with it).
void CenterCameraOnCell(int32_t x, int32_t y);
// The followed point glides to the cell in `frames` frames (at least 1), the view keeping it framed under the speed
// index's preset, which is applied first. A move of something on the map uses it so that the camera arrives with it.
void FollowCameraMove(int32_t x, int32_t y, int32_t frames, int32_t speedIndex);
// The followed point is put on the cell at once.
void SetFollowedCameraCell(int32_t x, int32_t y);
// True while the map view is shown and its camera has requests queued or served, or a zoom or turn running.
bool IsCameraBusy();
// The continuation that waits while IsCameraBusy.
extern const ScriptContinuation kCameraIdleWait;
