// The event layer's stage record: what the event layer keeps for the stage being played. It is part of the event
// view record (script/event_view_record.h), so a map save carries it and a game over's retry brings it back. Of it,
// the special unit motions' states, the map's marker list (up to eight cells the player marked, filled entries at
// the front, x = 255 an empty entry), the stage flags word and the DN point state word after it, the entry-set mask,
// the per-event deployment bits, the operation number and the bases of the remaining-turn and remaining-shoot-down
// texts.
#pragma once
#include <cstdint>

inline constexpr int32_t kMapMarkerCount = 8;
inline constexpr uint8_t kEmptyMapMarker = 255;

struct MapMarker {
    uint8_t x = kEmptyMapMarker;
    uint8_t y = 0;
};

// A count that a text counts down from the moment it was set: count + value when set - current value.
struct CountDownBase {
    int32_t valueWhenSet = 0;
    int32_t count = 0;
};

// The stage's state of one special unit motion (8 bytes; script/motions/special_motions.h).
struct MotionStateEntry {
    uint8_t enabled = 0;    // triggered in this stage (shared within the motion's group)
    uint8_t active = 0;
    uint8_t forbidden = 0;  // 1: scripts forbade it
    uint8_t noLimit = 0;    // 1: its level never counts down
    uint8_t levelSet = 0;
    int8_t level = 0;           // turns left
    uint8_t unitMissing = 0;    // enabled, but its unit is no longer found
    uint8_t spare = 0;
};
static_assert(sizeof(MotionStateEntry) == 8);
inline constexpr int kMotionStateCount = 16;

struct EventStageRecord {
    MotionStateEntry motions[kMotionStateCount];
    MapMarker markers[kMapMarkerCount];
    uint32_t stageFlags = 0;
    int32_t dnPointState = 0;   // bit 1: the stage's DN point is obtained
    uint32_t entrySetMask = 0;  // bit n: entry set n has run
    int32_t deploymentBits = 0;  // 1 player squads placed, 2 enemies placed, 4 sortie preparation, 8 carrier sortie
    int16_t operationNumber = -1;  // -1 before the stage's first operation
    CountDownBase remainingTurns;
    CountDownBase remainingShootDowns;
};
static_assert(sizeof(EventStageRecord) == 180);

EventStageRecord& GetEventStageRecord();
// Every motion state and marker empty, no flags, no entry set run, no operation (a new stage).
void ResetEventStageRecord();
