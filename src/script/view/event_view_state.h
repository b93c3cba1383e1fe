// The event view state: while an event script runs the map is a stage (the camera faces north at a standard zoom,
// the cursor is hidden, three map display options are off, no squad is selectable); when the event and its follow-ups
// end the player gets the map back as it was. The event manager calls the start and end operations of
// script/event_view.h; this header adds the flag bits, the stage reset's modes, the camera state of a map save and
// the other layers' entries. The saved values live in the event view record (script/event_view_record.h), the flag
// bits in the stage flags word of the event layer's stage record (map/providers/event_stage_record.h). Main thread
// only.
#pragma once
#include <cstdint>

struct EventViewRecord;

// Bits of the stage flags word that the view state owns.
inline constexpr uint32_t kViewZoomSaved = 0x2;
inline constexpr uint32_t kViewOptionB0Saved = 0x4;
inline constexpr uint32_t kViewOptionsASaved = 0x8;
inline constexpr uint32_t kViewOptionB0Value = 0x10;
inline constexpr uint32_t kViewFacingSaved = 0x20;
// The zoom an event shows the map at, and the saved zoom after a stage reset.
inline constexpr int32_t kEventViewZoom = 57344;

// Mode bits of ResetEventState: bit 0 carries the stage over (the stage flags word gets the carry-over bit and the
// second stage flag word keeps its value); bit 1 keeps the second stage flag word without carrying over. With
// neither the second stage flag word is cleared.
inline constexpr int kResetCarryOver = 1;
inline constexpr int kResetKeepSecondFlags = 2;
// The ResetEventState mode of an event-manager set-up's reset mode (1 to 3): 3 carries over, 2 keeps the second
// stage flag word, 1 clears it.
int EventStateResetModeOf(int setUpMode);

// The camera state a map save keeps. Without a camera: cursor (0, 0), focus (0, 0), zoom 57344, facing 0.
struct MapCameraState {
    int16_t cursorX = 0;
    int16_t cursorY = 0;
    float focusX = 0.0f;
    float focusY = 0.0f;
    int32_t zoom = kEventViewZoom;
    int32_t facing = 0;
};
MapCameraState GetMapCameraState();
// Nothing without a camera; otherwise the speed preset of camera speed index 1, the facing (taken mod 4) turned to
// in one frame the shorter way, the cursor, focus and zoom set at once, then the preset of speed index 2.
void SetMapCameraState(const MapCameraState& state);

// Fills the record's map-save snapshot: the main-sequence state, the map-sequence state and its continue-to state,
// the running check kind, the enemy pieces and the camera state.
void SnapshotEventViewForSave(EventViewRecord& record);

// Every tag-control slot released (run before each event check).
void ReleaseAllTagCtrlSlots();

// Restores the display options that an event start saved: B0 when its saved bit is set, A0 and A1 when theirs is.
void RestoreEventDisplaySettings();

// Sets (1) or clears (0) the action-ended bit (bit 5 of the map-state flags) of every squad in play, then every
// squad's selectable mark and every enemy piece's marker take the opposite value.
void SetAllUnitsActionEnded(int32_t on);

// Every squad in play shows its main unit again (its sub-slot back to 0).
void ShowMainUnitsOfTags();

// Whether a unit has ended its action since the stage reset (the action-end check was armed).
bool HasActionEndedInStage();
