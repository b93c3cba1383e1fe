// What a battle earned, filled after the battle and shown by the battle-result notices: money and points, parts
// taken, level-ups, ace and great-ace bonuses.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

inline constexpr int kBattleRewardEntryCount = 16;

// One pilot's level-up: the unit, its two level values and the eight texts of what it learned.
struct LevelUpEntry {
    vela::mt::Coordinator* unit = nullptr;
    int32_t levels[2] = {};
    char texts[8][64] = {};
    uint8_t newFlags = 0;     // bit n: text n is new
    uint8_t spiritFlags = 0;  // bit n: spirit slot n was learned now
    uint8_t statFlags = 0;    // bit 0: the maximum SP rose; bits 1..6: stats 1..6 rose
    uint8_t hideStat3 = 0;    // stat 3 is not shown
};

// One pilot's ace or great-ace bonus.
struct AceBonusEntry {
    vela::mt::Coordinator* unit = nullptr;
    int32_t pictureId = 0;
    char bonusText[128] = {};
};

struct BattleRewardRecord {
    int32_t filled = 0;  // non-zero once a battle filled the record
    uint8_t moneyAndPoints = 0;
    uint8_t partsTaken = 0;
    int32_t levelUpCount = 0;
    LevelUpEntry levelUps[kBattleRewardEntryCount];
    int32_t aceCount = 0;
    AceBonusEntry aces[kBattleRewardEntryCount];
    int32_t greatAceCount = 0;
    AceBonusEntry greatAces[kBattleRewardEntryCount];
    // What the result panes draw: the subject (a unit or a robot kind; none when its id is -1), money and points,
    // the subject's new and old rank.
    int32_t subjectId = -1;
    char subjectName[64] = {};
    vela::mt::Coordinator* unit = nullptr;
    int32_t values[2] = {};
    int32_t newRank = 0;
    int32_t oldRank = 0;
    uint8_t flags[2] = {};
    // The unit card: three values (the second and third at most 99,999 when shown) and a picture id.
    int32_t cardValues[3] = {};
    int32_t cardPicture = 0;
    // The names of the parts taken.
    int32_t partsCount = 0;
    char partsNames[kBattleRewardEntryCount][64] = {};
};

BattleRewardRecord& GetBattleRewardRecord();
