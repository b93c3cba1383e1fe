// What clearing a stage earned, kept by the event-script layer and shown by the stage-clear notices: pending
// flags of the parts bonus, the reward parts, the skill programs and the report pages, and the report pages.
#pragma once
#include <cstdint>

inline constexpr int kStageClearReportCount = 8;

struct StageClearReport {
    char lines[4][256] = {};
    uint8_t lineCount = 0;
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
};

StageClearRecord& GetStageClearRecord();
