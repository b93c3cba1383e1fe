// What the windows over the map ask of the map phase: where the cursor is on screen, a kind-21 sub-part drawn with
// the state pair of a selectable item, the clearing of the squads' target-candidate marks, and the hooks the window
// classes call at fixed points.
#pragma once
#include <array>
#include <cstdint>

#include "draw2d/skin/skin.h"

struct DrawParam;

// The screen position (1920 x 1080 frame) of the camera's cursor point at ground level; (0, 0) while the map has
// no camera.
void GetMapCursorScreenPos(float& x, float& y);

// The two values a kind-21 sub-part reads for an item: enabled and selected (2, 3), enabled (3, 3), selected but
// disabled (1, 3), neither (1, 1).
std::array<int32_t, 2> SubPart21StateValues(bool enabled, bool selected);
// Draws kind-21 sub-part `index` of the part with the system skin while the draw parameters' data pointer points at
// the item's state pair; the pointer is restored afterwards.
void DrawSubPart21WithState(SkinRecord part, int32_t index, bool enabled, bool selected, DrawParam* param);

// Clears the target-candidate mark (kTargetCandidateMark of the map-state flags) of every squad of the all-squads
// list. The second entry is the one the map target windows call; both do the same.
void ClearTagCandidateMarks();
void ClearTagCandidateMarksA();

// Hooks the windows call at fixed points; they do nothing: the update slot of list and system windows, each item of
// a list window, and the cursor and unit-move tasks (-1, 0).
inline void StubWindowUpdateHook() {}
inline void StubListItemHook(void* /*item*/, int32_t /*kind*/, void* /*owner*/, int32_t /*flag*/) {}
inline void StubCursorHook(int32_t, int32_t) {}
