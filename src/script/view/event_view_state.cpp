/*
 * Moves the map between the player's view and the view an event is shown in, and resets the event
 * state of a stage. A full start copies the camera's facing and zoom and the display options into
 * the saved block and raises a bit in the stage flags word for each part it saved; the end path
 * writes back just the parts whose bit is set. The bits, not the values, tell whether there is
 * something to restore, so BeginEventView clears them before it saves anything. A stage reset
 * replaces the saved block and the flags word together.
 */
#include "script/view/event_view_state.h"

#include "base/main_sequence_state.h"
#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_list_ops.h"
#include "data/squads/tag_registry.h"
#include "map/geometry/squad_marks.h"
#include "map/map_camera.h"
#include "map/sequence/map_sequence.h"
#include "rules/providers/unit_selectable_flags.h"
#include "script/effects/script_effects.h"
#include "map/providers/enemy_pieces.h"
#include "script/event_layer_frame.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view.h"
#include "script/event_view_record.h"
#include "script/event_view_services.h"
#include "script/flow/local_flags.h"
#include "script/frame/event_covers.h"
#include "script/frame/game_control.h"
#include "data/lua/event_skip.h"
#include "script/map_event_services.h"
#include "rules/providers/operation_display.h"
#include "data/providers/placement_search.h"
#include "map/providers/map_positions.h"
#include "script/script_camera.h"
#include "script/script_map_view.h"
#include "script/script_music.h"
#include "rules/providers/side_relations.h"
#include "ui/providers/stage_clear.h"
#include "script/taglist/tag_list_slots.h"
#include "data/providers/tag_map_ops.h"

namespace {

constexpr uint32_t kTagActionEnded = 0x20;  // bit 5 of a squad's map-state flags
constexpr uint32_t kTagListMark = 0x400;
constexpr int32_t kTurnKindQuarter = 0;  // 30 frames a quarter turn
constexpr int32_t kTurnInOneFrame = 3;
constexpr int32_t kTurnShorterWay = 2;
constexpr int32_t kZoomFast = 2;
constexpr int32_t kFollowSpeedPreset = 0;
constexpr int32_t kRestoreSpeedIndex = 1;
constexpr int32_t kAfterRestoreSpeedIndex = 2;
// The B0 value bit is left out: it counts only while the B0 saved bit is set, and the next save
// writes it either way.
constexpr uint32_t kSavedViewBits = kViewZoomSaved | kViewOptionB0Saved | kViewOptionsASaved | kViewFacingSaved;

uint32_t& StageFlags() { return GetEventStageRecord().stageFlags; }
EventViewSaved& Saved() { return GetEventViewRecord().saved; }

// The per-event presentation that every start resets, full or light.
void ResetEventPresentation() {
    // On a full start this runs before the saved-view bits are cleared, so during these steps they
    // still describe the previous save.
    GetEventStageRecord().deploymentBits = 0;
    SetEventCover(false, 0);
    SetSkipCover(false);
    ClearGameControlPad();
    ClearScriptWallEffect();
    ResetScriptEffects();
    ReleaseAllTagCtrlSlots();
    DropUncarriedTagLists();
    ClearEventSkip();
    ClearSkipLatch();
    ClearForbiddenCells(0);
    rask::mt::RebuildPartyLists();
}

// The camera turns north and zooms to the event zoom; what it had is saved. The cursor is hidden.
void SaveAndSetEventCamera(MapCameraCtrl& camera) {
    EventViewSaved& saved = Saved();
    // The mask keeps the facing in 0 to 3, so it fits the byte: index 5 is stored as 1 and -1 as
    // 3.
    saved.facing = static_cast<uint8_t>(camera.rotationIndex & 3);
    StageFlags() |= kViewFacingSaved;
    camera.SetRotation(0, kTurnKindQuarter, kTurnShorterWay, 0);
    // Read before SetZoom, as the facing is read before SetRotation; in the other order the
    // event's own view could be what gets saved.
    saved.zoom = camera.zoom;
    MapCameraCtrl::SetZoom(&camera, kEventViewZoom, kZoomFast);
    StageFlags() |= kViewZoomSaved;
    camera.SetCursorVisible(false);
}

void SaveAndClearDisplayOptions() {
    EventViewSaved& saved = Saved();
    // B0 is kept as one flag bit and not as a value, so any non-zero setting comes back as 1.
    if (GetMapDisplayOption(MapDisplayOption::B0) != 0) {
        StageFlags() |= kViewOptionB0Value;
    } else {
        // The bit has to be cleared here because the start's clearing does not cover it; left over
        // from an earlier save, it would turn B0 on at the end.
        StageFlags() &= ~kViewOptionB0Value;
    }
    SetMapDisplayOption(MapDisplayOption::B0, 0);
    StageFlags() |= kViewOptionB0Saved;
    // A0 and A1 keep their full values in the saved block and share one saved bit, so they are
    // saved and restored as a pair.
    saved.optionA0 = GetMapDisplayOption(MapDisplayOption::A0);
    saved.optionA1 = GetMapDisplayOption(MapDisplayOption::A1);
    SetMapDisplayOption(MapDisplayOption::A0, 0);
    SetMapDisplayOption(MapDisplayOption::A1, 0);
    StageFlags() |= kViewOptionsASaved;
}

// The camera follows the cursor again and turns and zooms back to what was saved; whether anything was restored.
bool RestoreEventCamera(MapCameraCtrl& camera) {
    camera.SetSpeed(kFollowSpeedPreset);
    camera.FollowCursor();
    camera.SetCursorVisible(true);
    bool restored = false;
    // The bit is tested but not cleared; the next BeginEventView or stage reset does that.
    if ((StageFlags() & kViewFacingSaved) != 0) {
        camera.SetRotation(Saved().facing, kTurnKindQuarter, kTurnShorterWay, 0);
        restored = true;
    }
    if ((StageFlags() & kViewZoomSaved) != 0) {
        MapCameraCtrl::SetZoom(&camera, Saved().zoom, kZoomFast);
        restored = true;
    }
    return restored;
}

// BeginEventView clears this mark on the squads, so those collected at the end of an event were
// marked after its start.
void RefreshTagsWithListMark() {
    TagListMng marked;
    if (rask::mt::CollectFlag400(rask::mt::AllTagList(), marked) > 0) RefreshMarkedTags(marked);
}

}  // namespace

// The two numberings differ, so a set-up mode must not go straight into ResetEventState: set-up
// mode 1 means no bits here, but read as a reset mode it would carry the stage over.
int EventStateResetModeOf(int setUpMode) {
    if (setUpMode == 3) return kResetCarryOver;
    if (setUpMode == 2) return kResetKeepSecondFlags;
    return 0;
}

// Leaves the camera, the display options and the saved-view bits alone, so a view saved by an
// earlier full start can still be restored.
void BeginEventViewLight() { ResetEventPresentation(); }

// A start by name drops the saved bits without saving a view. EndEventView then has no facing,
// zoom or option to put back and sets no countdown.
void BeginEventView(int byName) {
    Saved().eventValue[0] = 0;
    Saved().eventValue[1] = 0;
    ResetEventPresentation();
    StageFlags() &= ~kSavedViewBits;
    if (byName == 0) {
        // Without a camera or an active map view the facing and zoom bits stay clear, while the
        // display options below are still saved and switched off.
        if (MapCameraCtrl* camera = GetMapCamera(); camera != nullptr && IsMapViewActive()) {
            SaveAndSetEventCamera(*camera);
        }
        SaveAndClearDisplayOptions();
        SetAllUnitsActionEnded(1);
        SetViewSaveCountdown();
        SetEventFrameCallback(&WaitTagsThenCountdown);
    }
    rask::mt::ClearFlag400(rask::mt::AllTagList());
}

// Closes what the event put on screen but leaves the camera and the display options to
// EndEventView.
void EndEventPresentation() {
    GetEventViewRecord().interruptedEvent = 0;
    ReleaseAllTagCtrlSlots();
    ReleaseUncarriedTagLists();
    EndEventSkip();
    ClearForbiddenCells(0);
}

void ShowMainUnitsOfTags() {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) tag->State().selectedSlot = 0;
}

// Display options and unit lists are brought back even without a camera. The countdown and its
// callback are set only when a facing or zoom was really restored, since otherwise there is no
// camera movement to wait for.
void EndEventView() {
    ShowMainUnitsOfTags();
    bool restored = false;
    if (MapCameraCtrl* camera = GetMapCamera(); camera != nullptr) restored = RestoreEventCamera(*camera);
    RestoreEventDisplaySettings();
    UpdateUnitSelectableFlags();
    if (restored) {
        SetViewRestoreCountdown();
        SetEventFrameCallback(&WaitCameraThenCountdown);
    }
    rask::mt::RebuildPartyLists();
    vela::mt::MarkAllUnitListsDirty();
    RefreshTagsWithListMark();
}

// The pieces are freed before the reset, which clears the piece list itself. Mode 0 also drops the
// second stage flag word.
void FinishStageClearView() {
    FreeEnemyPieces();
    ResetEventState(0);
}

void ResetEventState(int resetMode) {
    Saved().stageValue = 0;
    // The pair the last battle's preparation recorded belongs to the stage whose events end here.
    RecordEventUnits(nullptr, nullptr);
    ClearEnemyPieceList();
    // Copied out now because the whole saved block is replaced by a default one below; the mode
    // decides at the end whether the copy goes back.
    const int32_t secondFlags = Saved().secondStageFlags;
    ResetEventStageRecord();  // the stage block and the stage flags word
    ResetStageOperation();
    ResetScriptMusicState();
    GetEventViewRecord().centreUnit = 0;
    ResetScriptMapViewState();
    SetMapRotationLocked(false);
    EventViewSaved& saved = Saved();
    saved = EventViewSaved{};
    // These fields do not rest at zero: a zoom of 0 would be no usable default, and the unset
    // values are marked with -1.
    saved.zoom = kEventViewZoom;
    for (int32_t& half : saved.unsetValues) half = -1;
    ResetSideRelations();
    ClearLocalBlock();
    ClearStageClearRecord();
    // Must come after ResetEventStageRecord, which clears the flags word this bit goes into. If
    // both mode bits are given, carrying over wins, and it keeps the second flag word as well.
    if ((resetMode & kResetCarryOver) != 0) {
        StageFlags() |= kStageFlagGameOverReplay;
        saved.secondStageFlags = secondFlags;
    } else if ((resetMode & kResetKeepSecondFlags) != 0) {
        saved.secondStageFlags = secondFlags;
    }
    ClearEnemyPieceSaves(GetEventViewRecord().savedPieces);
    // The stage's sortie registration and what a save during its preparation keeps.
    GetEventViewRecord().sortieState = SortieStateTable{};
    GetEventViewRecord().sortieFunction = SortieFunction{};
    GetEventViewRecord().sortiePreparing = 0;
    UpdateNowDateFlag();
    SetEventCover(false, 0);
    ResetGameControl();
}

// The mark lives in the saved block, so ResetEventState clears it along with the rest.
void MarkActionEndInStage() { Saved().actionEndInStage = 1; }

bool HasActionEndedInStage() { return Saved().actionEndInStage != 0; }

void ClearPhaseViewValue() { Saved().phaseValue = 0; }

MapCameraState GetMapCameraState() {
    const MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return MapCameraState{};
    return MapCameraState{camera->cursorCellX, camera->cursorCellY, camera->lookAtX,
                          camera->lookAtY,     camera->zoom,        camera->rotationIndex};
}

void SetMapCameraState(const MapCameraState& state) {
    MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return;
    ApplyCameraSpeedIndex(kRestoreSpeedIndex);
    // A facing read from a save may be negative: its remainder is taken into 0..3.
    const int32_t facing = (state.facing % 4 + 4) % 4;
    camera->SetRotation(facing, kTurnInOneFrame, kTurnShorterWay, 0);
    camera->SetViewImmediate(state.focusX, state.focusY, state.zoom, state.cursorX, state.cursorY);
    ApplyCameraSpeedIndex(kAfterRestoreSpeedIndex);
}

void SnapshotEventViewForSave(EventViewRecord& record) {
    record.mainSequence = static_cast<int32_t>(GetMainSequence());
    record.mapSequence = GetMapSequenceState();
    record.continueTo = GetMapSequenceContext().continueTo;
    record.checkKind = GetRunningCheckKind();
    SaveEnemyPieces(record.savedPieces);
    // The facing is narrowed to a byte below without harm to its remainder, because 256 is a
    // multiple of 4: -1 becomes 255, and SetMapCameraState turns both into 3.
    const MapCameraState camera = GetMapCameraState();
    record.camera = MapCameraSnapshot{camera.cursorX, camera.cursorY, camera.focusX, camera.focusY, camera.zoom,
                                      static_cast<uint8_t>(camera.facing), {}};
}

void ReleaseAllTagCtrlSlots() { ReleaseTagCtrlSlot(kTagCtrlAllSlots); }

void RestoreEventDisplaySettings() {
    const uint32_t flags = StageFlags();
    if ((flags & kViewOptionB0Saved) != 0) {
        SetMapDisplayOption(MapDisplayOption::B0, (flags & kViewOptionB0Value) != 0 ? 1 : 0);
    }
    if ((flags & kViewOptionsASaved) != 0) {
        SetMapDisplayOption(MapDisplayOption::A0, Saved().optionA0);
        SetMapDisplayOption(MapDisplayOption::A1, Saved().optionA1);
    }
}

// With on = 1 flags of 0x01 become 0x21 and the marks get 0; with on = 0 they return to 0x01 and
// the marks get 1. Other bits are untouched. The earlier state of each squad is not remembered, so
// clearing applies to all squads in play alike.
void SetAllUnitsActionEnded(int32_t on) {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        uint32_t& flags = tag->State().stateFlags;
        flags = on != 0 ? flags | kTagActionEnded : flags & ~kTagActionEnded;
    }
    SetAllUnitMarks(on != 0 ? 0 : 1);
}
