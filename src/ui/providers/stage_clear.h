// What clearing a stage earned, kept by the event-script layer and shown by the stage-clear notices: pending
// flags of the parts bonus, the reward parts, the skill programs and the report pages, and the report pages.
#pragma once
#include <cstdint>

inline constexpr int kStageClearReportCount = 8;

struct StageClearReport {
    char lines[4][256] = {};
    uint8_t lineCount = 0;
};

inline constexpr int kStageClearListCount = 8;

struct StageClearParts {
    char name[64] = {};
    int32_t count = 0;
    int32_t icon = 0;
};

struct StageClearRobot {
    char name[64] = {};
    int32_t robotId = -1;
};

struct StageClearRecord {
    uint8_t partsBonus = 0;
    uint8_t rewardParts = 0;
    uint8_t skillProgram = 0;
    uint8_t report = 0;
    uint8_t skillProgramCount = 0;
    uint8_t skillProgramIndex = 0;
    uint8_t reportCount = 0;
    uint8_t reportIndex = 0;
    StageClearReport reports[kStageClearReportCount];
    // What the clear-bonus notices show.
    int32_t bonusNumbers[2] = {};
    uint8_t partsCount = 0;
    StageClearParts parts[kStageClearListCount];
    uint8_t robotCount = 0;
    StageClearRobot robots[kStageClearListCount];
    uint8_t rewardPartsCount = 0;
    char rewardPartNames[kStageClearListCount][64] = {};
};

StageClearRecord& GetStageClearRecord();
// Empties the record (the event view state's stage reset).
void ClearStageClearRecord();
