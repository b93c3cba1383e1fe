// The event layer's hold on the map view: which map is set up, whether scripts show it, its stored tint, the zoom
// presets, and the map set-up and map change that scripts ask for. Main thread only.
#pragma once
#include <cstdint>

class TagListMng;
struct ScriptContinuation;

// Map numbers 1..66; any other number (0 included) sets up map 57.
inline constexpr int32_t kFirstMapNumber = 1;
inline constexpr int32_t kLastMapNumber = 66;
inline constexpr int32_t kFallbackMapNumber = 57;
int32_t ValidMapNumber(int32_t mapNumber);

// The map's part of the event view state: the current map number, the flags word (bit 11: scripts show the map
// view), the tint (r, g, b, each -255..255, stored and saved, drawn by nothing) and the shown script areas (bit n:
// area n). It lives in the event view record, so a map save carries it. All zero after a stage reset.
inline constexpr uint32_t kEventViewMapShown = 0x800;
// A plain record (it is part of the saved bytes): value-initialised it is all zero.
struct ScriptMapViewState {
    int32_t mapNumber;
    uint32_t flags;
    int16_t tint[3];
    uint32_t areaMask;
};
ScriptMapViewState& GetScriptMapViewState();
void ResetScriptMapViewState();

// Nothing without a map camera; otherwise stores the flag and shows or hides the map view.
void SetMapDisplay(bool on);
// A map camera exists and the map view is not hidden.
bool IsMapViewActive();
// Sets up the map view of a map number: when a view exists already it is hidden and four frames are flushed with it
// drawn once more; then the view is created (replacing the old one) and the script areas' highlight emptied.
void InitMapView(int32_t mapNumber);
// After a map save was loaded: the map the record names is set up again (a number outside 1..66 as map 57, stored
// back); nothing when it names none (0 or less).
void SetUpSavedMapView();

// The camera zoom of preset 1..12 (a preset outside is clamped): 20480 + (p - 1) x 45056 / 11, so 1 is the
// farthest (20480), 7 is 45056 and 12 the closest (65536).
inline constexpr int32_t kFirstZoomPreset = 1;
inline constexpr int32_t kLastZoomPreset = 12;
int32_t MapZoomForPreset(int32_t preset);
inline constexpr int32_t kZoomMoveAtOnce = 3;
// The camera zooms to the preset with move kind 0..3 (medium, slow, fast, at once); another kind is taken as 0.
void SetMapZoomPreset(int32_t preset, int32_t kind);

// Scripts' map set-up: the number validated and stored, the view set up, hidden, and its cursor hidden.
void SetUpScriptMap(int32_t mapNumber);
// The map change: the number validated and stored and the view hidden; the change itself happens on the sixth poll
// of kMapChangeWait, then the camera jumps to the target cell (when both coordinates are not negative) and, with
// `relayout`, the tags in play are laid out again on the new map. The new map stays hidden until a script shows it.
void StartMapChange(int32_t mapNumber, int32_t x, int32_t y, bool relayout);
inline constexpr int32_t kMapChangeCountdown = 6;
// The change's poll: busy for five polls, the change on the sixth.
bool StepMapChange();
extern const ScriptContinuation kMapChangeWait;

// For each tag of the list that is not aboard a carrier and stands on a cell the new map marks impassable: the
// nearest free cell, when that differs, becomes its cell and is blocked for the tags after it. Every tag then takes
// the layer its cell asks for. The count of tags moved or changed in layer.
int32_t RelayoutTagsOnMap(const TagListMng& list);
