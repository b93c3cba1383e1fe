// The records that place player squads on the map (one per squad, from a script's table or from the sortie
// preparation's positions) and the set-up that a sortie table gives the sortie screens.
#pragma once
#include <cstdint>

#include "script/entry/unit_entry_record.h"

// Will operations: 0 and 5 nothing, 1 add, 2 subtract, 3 add 1000, 4 set and lock; SP: 0 and 4 nothing, 1 add,
// 2 subtract, 3 fill.
inline constexpr int32_t kWillOpNone = 5;
inline constexpr int32_t kSpOpNone = 4;
inline constexpr int32_t kMapModeNotPreset = -1;

struct PlayerPlacementRecord {
    int32_t placementValue = 0;
    int32_t conditionFlags[kEntryConditionCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t conditionValues[kEntryConditionCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t slotIndex = -1;
    int32_t x = 0;  // used as int16
    int32_t y = 0;  // used as int16
    int32_t layerMode = 0;
    int32_t mapMode = kMapModeNotPreset;
    int32_t willOp = kWillOpNone;
    int32_t willValue = 0;
    int32_t spOp = kSpOpNone;
    int32_t spValue = 0;
    int32_t keepStatus = 0;      // non-zero: the crew keeps its pilots' state, Will and SP
    int32_t noSortieBonus = 0;
};
static_assert(sizeof(PlayerPlacementRecord) == 112);

inline constexpr int kSortiePositionCount = 91;

struct SortiePosition {
    int16_t conditionFlag = -1;
    int16_t conditionValue = -1;
    int16_t x = 0;
    int16_t y = 0;
    int32_t mapMode = 0;
};
static_assert(sizeof(SortiePosition) == 12);

struct SortieSetup {
    int32_t placementValue = -1;
    int32_t positionCount = 0;
    int32_t layerMode = 0;
    int32_t willOp = 0;
    int32_t willValue = -1;
    int32_t spOp = 0;
    int32_t spValue = -1;
    SortiePosition positions[kSortiePositionCount];
};
