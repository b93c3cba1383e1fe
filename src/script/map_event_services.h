// What the map sequence asks of the event layer besides the event manager (data/event_manager.h): the automatic
// unit motions, BGM requests, the focus cell of the post-battle focus, the camera scrolls and
// map effects of the scripts. (The script blur's drawing hooks are in script/effects/script_effects.h.)
#pragma once
#include <cstdint>

#include "script/script_camera.h"
#include "script/tagops/script_effects.h"
#include "data/providers/tag_map_ops.h"

namespace rask::mt {
class TagDun;
}
class CoordinatorListMng;

// The automatic motions are StartMotionExecution, PollMotionExecution, WasMotionRegistered and
// CollectAutoMotionUnits (map/providers/motion_execution.h).

// The shot-down sequence after a battle is CollectShotDownUnits, StartShotDownSequence and StepShotDownSequence
// (map/providers/shot_down_sequence.h).

// Sets (1) or clears (0) the action-ended bit of every squad and refreshes the selectable marks (built with the
// event view state, script/view/event_view_state.cpp).
void SetAllUnitsActionEnded(int32_t flag);

// The cell of the first squad in play whose unit the script key {kind, key} selects (kind 2: the unit has robot
// `key`), its carrier's cell while aboard; found 0 and (0, 0) when none. The flag is always 0.
void FindScriptUnitCell(int32_t kind, uint32_t key, int32_t& x, int32_t& y, int32_t& found, int32_t& flag);
// The map camera's scroll to a cell is ScrollMapCameraTo (script/script_camera.h); whether the camera still has
// queued or running moves is IsCameraBusy, which the map sequence knows by this name.
bool IsMapCameraScrolling();
// The map effects of the scripts are StartMapEffectAtCell (script/tagops/script_effects.h); the map sequence waits
// for the slot it started: WatchMapEffect watches that one slot (WatchEffectSlot) and IsWatchedMapEffectPlaying is
// IsWatchedEffectPlaying. The squads turn to each other with FaceEachOther (data/providers/tag_map_ops.h).
void WatchMapEffect(int32_t slot);
bool IsWatchedMapEffectPlaying();

