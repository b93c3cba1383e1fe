// What a battle or a support command earned for the player's side, built from the result summary after the
// results were applied and read by the battle-result notices until the next battle: the main unit's experience,
// level and kills, money and chips, the drops as text lines, the pilots that rose a level, and the pilots that
// reached a new kill rank (first rank: the ace notices, second rank: the great-ace notices).
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct BattleResultSummary;
struct PilotObject;
struct RobotObject;

inline constexpr int kBattleRewardEntryCount = 16;
inline constexpr int kRewardLineCount = 9;
inline constexpr int kRewardLineBytes = 256;
inline constexpr int kRewardLevelUpCount = 6;
inline constexpr int kRewardRankNoticeCount = 2;
inline constexpr int kRewardSkillTextBytes = 64;
inline constexpr int kRewardRankTextBytes = 516;

// One pilot's level-up: the unit, its level before and after and the eight texts of its level-driven skills.
struct LevelUpEntry {
    rask::mt::TagDun* squad = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    PilotObject* pilot = nullptr;
    int32_t levels[2] = {};  // before, after
    char texts[8][kRewardSkillTextBytes] = {};
    uint8_t newFlags = 0;     // bit n: skill n changed
    uint8_t spiritFlags = 0;  // bit n: spirit slot n was learned now
    uint8_t statFlags = 0;    // bit 0: the maximum SP changed; bits 1..6: stats 1..6 changed
    uint8_t hideStat3 = 0;    // stat 3 is not shown
};

// One pilot's new kill rank: first rank (ace) with the pilot's text, second rank (great ace) without.
struct AceBonusEntry {
    rask::mt::TagDun* squad = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    PilotObject* pilot = nullptr;
    int32_t kills = 0;
    int32_t pictureId = 0;
    char bonusText[kRewardRankTextBytes] = {};
};

struct BattleRewardRecord {
    int32_t filled = 0;  // 1 when there is something to show
    int32_t unitShown = 0;  // 1 when the main unit survived
    uint8_t moneyAndPoints = 0;  // the battle-result notice shows (with the record filled)
    uint8_t partsTaken = 0;      // the drop lines' notice shows (at least one line)
    int32_t levelUpCount = 0;    // at most 6
    LevelUpEntry levelUps[kBattleRewardEntryCount];
    int32_t aceCount = 0;        // first-rank notices, at most 2
    AceBonusEntry aces[kBattleRewardEntryCount];
    int32_t greatAceCount = 0;   // second-rank notices, at most 2
    AceBonusEntry greatAces[kBattleRewardEntryCount];
    // The head: the main unit's squad, unit, robot and main pilot (the unit and its parts null when none is
    // shown), the robot kind and name as subject (id -1: none), money from kills and experience gained, and the
    // main pilot's kill rank after and before.
    rask::mt::TagDun* squad = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    PilotObject* mainPilot = nullptr;
    int32_t subjectId = -1;
    char subjectName[64] = {};
    int32_t values[2] = {};  // money from kills, experience gained
    int32_t newRank = 0;
    int32_t oldRank = 0;
    uint8_t flags[2] = {};   // level changed, kills changed
    // The unit card: level after, experience gained (shown at most 99,999), kills after, and a picture id.
    int32_t cardValues[3] = {};
    int32_t cardPicture = 0;
    int32_t chips = 0;
    int32_t battleCounters[2] = {};  // the main squad's battle counter before and after
    // The drop lines: the dropped parts' names, then the carried money.
    int32_t partsCount = 0;  // at most 9
    char partsNames[kBattleRewardEntryCount][kRewardLineBytes] = {};
};

BattleRewardRecord& GetBattleRewardRecord();

// Builds `record` from `summary`: empty (not filled, every count 0) unless the summary is valid, has results to
// show and its first growth record's unit survived.
void BuildRewardList(const BattleResultSummary& summary, BattleRewardRecord& record);
// Every reference in `record` to `oldUnit` under `squad` names `newUnit` instead; nothing while it is not filled.
void ReplaceUnitInRewards(BattleRewardRecord& record, rask::mt::TagDun* squad, vela::mt::Coordinator* oldUnit,
                          vela::mt::Coordinator* newUnit);
