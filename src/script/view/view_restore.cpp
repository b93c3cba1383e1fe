#include "ui/providers/view_restore.h"

#include "draw2d/providers/map_loop.h"
#include "map/map_markers.h"
#include "map/sequence/map_sequence.h"
#include "script/area_display.h"
#include "map/providers/enemy_pieces.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view_record.h"
#include "rules/providers/persuasion.h"
#include "rules/providers/operation_display.h"
#include "script/script_map_view.h"
#include "script/view/event_view_state.h"

void RestoreEventViewFromSnapshot(EventViewRecord& record) {
    if (record.continueTo >= kSnapshotContinueKeep) record.continueTo = kSnapshotContinueFallback;
    // A save made under the player's control goes on from the entry into it: the reset before the load closed
    // every map window, and that entry opens their root, the free cursor, again.
    const int32_t state =
        record.mapSequence == kMapSeqPlayerControl ? kMapSeqPlayerControlEntry : record.mapSequence;
    SetMapSequenceState(state, record.continueTo);
    RebuildOperation();
    ReadPersuadeTable(GetEventLuaState());
    SetMapDisplay((GetScriptMapViewState().flags & kEventViewMapShown) != 0);
    const MapCameraSnapshot& camera = record.camera;
    SetMapCameraState(MapCameraState{camera.cursorX, camera.cursorY, camera.focusX, camera.focusY, camera.zoom,
                                     camera.facing});
    RedrawAreaDisplay();
    ShowMarkers();
    // The live list still holds the pieces of before the load: they give way to the saved ones.
    FreeEnemyPieces();
    LoadEnemyPieces(record.savedPieces);
    // The kind comes from a save file: only a kind that names a check is armed.
    if (record.checkKind > kEventCheckNone && record.checkKind < kEventCheckKindCount) {
        ArmEventCheck(record.checkKind, true);
    }
}

bool IsStageDnPointObtained() { return (GetEventStageRecord().dnPointState & kDnPointObtainedBit) != 0; }
