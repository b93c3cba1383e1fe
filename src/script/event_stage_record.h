// The event layer's stage record: what the event layer keeps for the stage being played and saves with it. Of it,
// the map's marker list lives here (up to eight cells the player marked, filled entries at the front, x = 255 an
// empty entry), the stage flags word, the DN point state word, the operation number and the bases of the
// remaining-turn and remaining-shoot-down texts.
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

// The Lua function a stage registers to run again when a save made in the sortie preparation is loaded.
inline constexpr int kSortieFunctionNameSize = 31;
struct SortieFunction {
    uint8_t registered = 0;
    uint8_t resumed = 0;
    char name[kSortieFunctionNameSize] = {};
};

struct EventStageRecord {
    MapMarker markers[kMapMarkerCount];
    uint32_t stageFlags = 0;
    uint32_t entrySetMask = 0;  // bit n: entry set n has run
    int32_t deploymentBits = 0;  // 1 player squads placed, 2 enemies placed, 4 sortie preparation, 8 carrier sortie
    SortieFunction sortieFunction;
    int32_t dnPointState = 0;
    int16_t operationNumber = -1;  // -1 before the stage's first operation
    CountDownBase remainingTurns;
    CountDownBase remainingShootDowns;
};

EventStageRecord& GetEventStageRecord();
// Every marker empty, no flags, no operation (a new stage).
void ResetEventStageRecord();
