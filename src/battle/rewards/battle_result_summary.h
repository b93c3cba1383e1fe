// What the settlement of a battle or a support command recorded: money, chips, drops, the squad battle counters and
// the growth of up to two player units' crews, level by level, spirit by spirit and skill by skill. The reward
// record (battle_reward.h) is built from it.
#pragma once
#include <cstdint>

#include "battle/rewards/battle_reward_rules.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct PilotObject;
struct RobotObject;

inline constexpr int32_t kGrowthCrewCapacity = 6;
inline constexpr int32_t kGrowthValueCount = 7;  // maximum SP, then stats 1, 2, 5, 6, 3, 4 as stored
inline constexpr int32_t kGrowthSpiritSlots = 6;
inline constexpr int32_t kGrowthSkillCount = 8;
inline constexpr int32_t kSummaryDropCapacity = 64;

// Change flags of one crew slot.
inline constexpr uint8_t kGrowthLevelRose = 0x01;
inline constexpr uint8_t kGrowthNewSpirits = 0x02;
inline constexpr uint8_t kGrowthSkillsChanged = 0x04;

// One squad member's crew, before and after the battle. Per-pilot arrays are indexed by crew slot (main pilot 0).
struct CrewGrowthRecord {
    vela::mt::Coordinator* unit = nullptr;
    rask::mt::TagDun* squad = nullptr;
    int32_t memberIndex = -1;
    RobotObject* robot = nullptr;
    int32_t crewCount = 0;
    PilotObject* crew[kGrowthCrewCapacity] = {};
    int16_t withheld = 0;  // 1 when the unit was destroyed: no experience, no kills
    int16_t valuesBefore[kGrowthCrewCapacity][kGrowthValueCount] = {};
    uint8_t changeFlags[kGrowthCrewCapacity] = {};
    int32_t experienceGained[kGrowthCrewCapacity] = {};  // 0..99,999
    uint8_t levelBefore[kGrowthCrewCapacity] = {};
    uint8_t levelAfter[kGrowthCrewCapacity] = {};
    int16_t killsGained[kGrowthCrewCapacity] = {};
    int16_t squadDefeatsGained[kGrowthCrewCapacity] = {};
    int16_t killsBefore[kGrowthCrewCapacity] = {};
    int16_t killsAfter[kGrowthCrewCapacity] = {};
    int16_t killRankBefore[kGrowthCrewCapacity] = {};
    int16_t killRankAfter[kGrowthCrewCapacity] = {};
    uint8_t newSpiritMask[kGrowthCrewCapacity] = {};
    uint8_t spiritIds[kGrowthCrewCapacity][kGrowthSpiritSlots] = {};
    uint8_t skillChangeMask[kGrowthCrewCapacity] = {};
    int16_t skillLevelsBefore[kGrowthCrewCapacity][kGrowthSkillCount] = {};
    int16_t skillLevelsAfter[kGrowthCrewCapacity][kGrowthSkillCount] = {};
};

struct BattleResultSummary {
    int32_t valid = 0;
    int32_t showResults = 0;
    int32_t moneyFromKills = 0;
    int32_t chips = 0;                   // at most 99,999,999
    int32_t partCount = 0;               // every drop counts; the list keeps the first 64
    int32_t parts[kSummaryDropCapacity] = {};
    int32_t skillProgramCount = 0;       // at most 64
    int16_t skillPrograms[kSummaryDropCapacity] = {};  // -1 in empty entries once cleared
    int32_t extraMoney = 0;              // at most 999,999,999
    int32_t battleCounterBefore = 0;
    int32_t battleCounterAfter = 0;
    int32_t killStatisticBefore = 0;
    int32_t killStatisticAfter = 0;
    int32_t secondRecordPresent = 0;
    CrewGrowthRecord first;
    CrewGrowthRecord second;
};

// The summary that battles and support commands of the live battle settle into; readable until the next one.
BattleResultSummary& GetBattleResultSummary();
// Empties the summary and both growth records; skill-program entries become -1.
void ClearResultSummary(BattleResultSummary& summary);
// Lists a dropped part kind (kept while fewer than 64 are listed; counted always).
void ListDroppedPart(BattleResultSummary& summary, int32_t kind);
// The listed part kinds: at most 64, whatever the count says.
int32_t ListedPartCount(const BattleResultSummary& summary);
// Lists a dropped skill-program kind while fewer than 64 are listed.
void ListDroppedSkillProgram(BattleResultSummary& summary, int16_t kind);
// Adds a destroyed target's carried money (above 999,999,999 counted as that), the total capped at 999,999,999.
void AddExtraMoney(BattleResultSummary& summary, int32_t carried);
