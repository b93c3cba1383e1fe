// The data model's part of the game state that GameProgress does not already hold (the turn counters, the game-mode
// byte, the protagonist records, the parts stock and the protagonist values live there). One record with a reset.
#pragma once
#include <cstdint>

#include "data/records/group_record.h"

inline constexpr int kRobotGroupRecordCount = 212;
inline constexpr int kSaveSummarySize = 312;

struct DataModelState {
    uint32_t gameStateFlags;        // GameStateFlagWord: bits 0-3, 14, 17, 28, 29, 31
    uint8_t unitListRefresh;        // bits 0, 2, 3 set by MarkUnitListsDirty
    uint8_t reserved5[3];
    uint32_t killCounters[2];
    int32_t scenarioCounter;
    int32_t lapValue;               // the playthrough lap
    int32_t rememberedPilotId;      // -1 none
    uint8_t saveSummary[kSaveSummarySize];
    RobotGroupRecord groupRecords[kRobotGroupRecordCount];
};

DataModelState& GetDataModelState();
// Back to the start of a game: everything zero, the remembered pilot id -1.
void ResetDataModelState();
