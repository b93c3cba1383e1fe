// The event view record: the event layer's per-stage record that a map save carries whole (the save layer's map
// state record, 4540 bytes). The save layer reads the map-save snapshot at fixed offsets: the main-sequence state at
// 2116, the map-sequence state at 2120, the camera values at 2124..2140, the interrupted-event block at 2148, the
// eight saved enemy pieces at 3292, the running check kind at 3524 and the continue-to state at 3528. The rest of the
// layout is the event layer's own:
//   0    the view state's saved values: second stage flag word, per-phase value, saved zoom, saved facing, keep-facing
//        byte, saved options A0 and A1, the action-end mark of the stage, a per-event value and the per-stage values
//        a stage reset clears or sets to -1 (bytes 0..95)
//   96   the event layer's stage record (map/providers/event_stage_record.h, 180 bytes): the special motions'
//        states, the marker list, the stage flags word and the DN point state word, the entry-set mask, the
//        deployment bits, the operation number and the count-down bases
//   276  the stage music record (script/script_music.h, 12 bytes)
//   288  the side relation table (rules/providers/side_relations.h, 16 masks of 16 bits)
//   320  the unit the map centres on after a load: the 16-bit number of its pilot (0 for none)
//   336  the stage's local block: 960 local flags, then 64 local work values (376 bytes)
//   1024 the sortie preparation's saved state: the assignment (388 bytes), the stage's registered sortie function
//        (33 bytes) and a byte set while the preparation runs
//   1448 the map part (20 bytes): the current map number, the flags word, the tint and the shown script areas, so
//        that a load sets the saved map up again
// Bytes not named here are kept as they come.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "map/providers/enemy_pieces.h"
#include "map/providers/event_stage_record.h"
#include "script/script_map_view.h"
#include "script/script_music.h"
#include "rules/providers/side_relations.h"

inline constexpr std::size_t kEventViewRecordSize = 4540;
inline constexpr std::size_t kStageRecordOffset = 96;
inline constexpr std::size_t kCentreUnitOffset = 320;
inline constexpr std::size_t kLocalFlagsOffset = 336;
inline constexpr int32_t kLocalFlagCount = 960;
inline constexpr int32_t kLocalWorkCount = 64;
inline constexpr std::size_t kLocalWorkOffset = kLocalFlagsOffset + kLocalFlagCount / 8;
inline constexpr std::size_t kSortieStateOffset = 1024;
inline constexpr std::size_t kMapViewPartOffset = 1448;
inline constexpr std::size_t kSnapshotOffset = 2116;
inline constexpr std::size_t kInterruptedEventOffset = 2148;
inline constexpr std::size_t kInterruptedEventNameSize = 30;
inline constexpr std::size_t kSavedEnemyPiecesOffset = 3292;
inline constexpr std::size_t kSnapshotCheckKindOffset = 3524;

// The view state's saved values.
struct EventViewSaved {
    int32_t secondStageFlags;  // bit 0: a game over ran in this stage
    int32_t phaseValue;        // cleared at each unforced phase-start check
    int32_t zoom;              // the camera zoom before the event (57344 after a stage reset)
    uint8_t facing;            // the camera facing (0..3) before the event
    uint8_t keepFacing;        // always 0
    uint8_t optionA0;
    uint8_t optionA1;
    uint8_t actionEndInStage;  // 1 once a unit has ended its action in this stage
    uint8_t stageByte;
    uint8_t reserved[2];
    int32_t stageValue;
    // 64-bit fields kept as 32-bit halves (the record is 4-byte aligned): a per-event value cleared by every
    // full event start, three values 0 after a stage reset and four -1 after it.
    int32_t eventValue[2];
    int32_t clearedValues[6];
    int32_t unsetValues[8];
    uint8_t tail[8];
};
static_assert(sizeof(EventViewSaved) == 96);

// The sortie assignment kept for a save made during the sortie preparation: the positions with the slot index of
// the squad on each (-1 none), 12 bytes an entry. The count comes from save data.
inline constexpr int32_t kSortieStateCapacity = 32;
struct SortieStateEntry {
    int16_t x;
    int16_t y;
    int16_t extra;
    int16_t reserved;
    int32_t slotIndex;
};
static_assert(sizeof(SortieStateEntry) == 12);
struct SortieStateTable {
    int32_t count;
    SortieStateEntry entries[kSortieStateCapacity];
};
static_assert(sizeof(SortieStateTable) == 388);

// The Lua function a stage registers to run again when a save made during the sortie preparation is loaded; the
// load sets the resumed byte.
inline constexpr int kSortieFunctionNameSize = 31;
struct SortieFunction {
    uint8_t registered;
    uint8_t resumed;
    char name[kSortieFunctionNameSize];
};
static_assert(sizeof(SortieFunction) == 33);

// The camera as a map save keeps it.
#pragma pack(push, 1)
struct MapCameraSnapshot {
    int16_t cursorX;
    int16_t cursorY;
    float focusX;
    float focusY;
    int32_t zoom;
    uint8_t facing;
    uint8_t reserved[7];
};
#pragma pack(pop)
static_assert(sizeof(MapCameraSnapshot) == 24);

struct EventViewRecord {
    EventViewSaved saved;
    EventStageRecord stage;
    ScriptMusicState music;
    std::array<uint16_t, kSideCount> sideRelations = kDefaultSideRelations;
    uint16_t centreUnit;
    uint8_t head[kLocalFlagsOffset - kCentreUnitOffset - sizeof(uint16_t)];
    // Local flag n is bit n % 8 of byte n / 8; flags 0 to 15 (the first 16-bit word) are the stage's side mask.
    std::array<uint8_t, kLocalFlagCount / 8> localFlags;
    std::array<int32_t, kLocalWorkCount> localWork;
    uint8_t middle[kSortieStateOffset - kLocalWorkOffset - kLocalWorkCount * sizeof(int32_t)];
    SortieStateTable sortieState;
    SortieFunction sortieFunction;
    uint8_t sortiePreparing;  // 1 from the start of a robot sortie flow to its end
    uint8_t beforeMapView[kMapViewPartOffset - kSortieStateOffset - sizeof(SortieStateTable) - sizeof(SortieFunction) -
                          1];
    ScriptMapViewState mapView;
    uint8_t beforeSnapshot[kSnapshotOffset - kMapViewPartOffset - sizeof(ScriptMapViewState)];
    // The map-save snapshot.
    int32_t mainSequence;
    int32_t mapSequence;
    MapCameraSnapshot camera;
    // The interrupted event: its flag (the per-event save byte), a second flag and its function's name.
    uint8_t interruptedEvent;
    uint8_t interruptedSecond;
    char interruptedName[kInterruptedEventNameSize];
    uint8_t beforePieces[kSavedEnemyPiecesOffset - kInterruptedEventOffset - 2 - kInterruptedEventNameSize];
    std::array<EnemyPieceSave, kSavedEnemyPieceCount> savedPieces;
    uint8_t beforeCheckKind[kSnapshotCheckKindOffset - kSavedEnemyPiecesOffset -
                            kSavedEnemyPieceCount * sizeof(EnemyPieceSave)];
    int32_t checkKind;
    int32_t continueTo;
    uint8_t after[kEventViewRecordSize - kSnapshotCheckKindOffset - 2 * sizeof(int32_t)];
};
static_assert(offsetof(EventViewRecord, stage) == kStageRecordOffset);
static_assert(offsetof(EventViewRecord, music) == 276);
static_assert(offsetof(EventViewRecord, sideRelations) == 288);
static_assert(offsetof(EventViewRecord, centreUnit) == kCentreUnitOffset);
static_assert(offsetof(EventViewRecord, localFlags) == kLocalFlagsOffset);
static_assert(offsetof(EventViewRecord, localWork) == kLocalWorkOffset);
static_assert(kLocalWorkOffset + kLocalWorkCount * sizeof(int32_t) - kLocalFlagsOffset == 376);
static_assert(offsetof(EventViewRecord, sortieState) == kSortieStateOffset);
static_assert(offsetof(EventViewRecord, sortieFunction) == 1412);
static_assert(offsetof(EventViewRecord, sortiePreparing) == 1445);
static_assert(offsetof(EventViewRecord, mapView) == kMapViewPartOffset);
static_assert(sizeof(ScriptMapViewState) == 20);
static_assert(offsetof(EventViewRecord, mainSequence) == 2116);
static_assert(offsetof(EventViewRecord, mapSequence) == 2120);
static_assert(offsetof(EventViewRecord, camera) == 2124);
static_assert(offsetof(EventViewRecord, interruptedEvent) == kInterruptedEventOffset);
static_assert(offsetof(EventViewRecord, interruptedName) == 2150);
static_assert(offsetof(EventViewRecord, savedPieces) == kSavedEnemyPiecesOffset);
static_assert(offsetof(EventViewRecord, checkKind) == kSnapshotCheckKindOffset);
static_assert(offsetof(EventViewRecord, continueTo) == 3528);
static_assert(sizeof(EventViewRecord) == kEventViewRecordSize);

EventViewRecord& GetEventViewRecord();
// The record as the bytes a save image holds.
std::span<uint8_t, kEventViewRecordSize> GetEventViewRecordBytes();
