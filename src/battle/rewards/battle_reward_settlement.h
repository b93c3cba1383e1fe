// Settling what a battle gives the player's side: the growth records of its units, every destroyed or damaged hostile
// target in the defeated-target list, kill money, drops and chips, the crew's experience, the growth, and the pay-out
// to the player's money and stocks.
#pragma once
#include <cstdint>
#include <span>

#include "battle/calc/battle_calc_records.h"
#include "map/providers/battle_counters.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct BattleResultSummary;
struct CrewGrowthRecord;
struct PilotObject;
struct RobotObject;

// Outcome flags of a target the settlement reads (a clean hit is the result word's IsCleanHit).
inline constexpr uint16_t kRewardTargetDestroyed = kOutcomeDestroyed;
inline constexpr uint16_t kRewardTargetReplacedByLink = kOutcomeLinkedReplaced;  // a linked unit takes its place
inline constexpr int32_t kRewardSupportAttackerRole = 1;

// One target of an exchange: its squad and unit, the exchange's result word and the target's outcome flags.
struct RewardTarget {
    rask::mt::TagDun* squad = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    uint32_t resultWord = 0;
    uint16_t outcome = 0;
};

// One exchange of the calculated battle, in order: its actor's squad and role, its targets, and whether it destroyed
// its target squad. A map weapon's exchanges all name the one actor.
struct RewardExchange {
    rask::mt::TagDun* actorSquad = nullptr;
    int32_t actorRole = 0;
    std::span<const RewardTarget> targets;
    bool wipedOutTargetSquad = false;
};

// What the settlement reads of a calculated battle.
struct BattleRewardInput {
    BattleRewardConditions conditions;
    rask::mt::TagDun* attackerSquad = nullptr;
    rask::mt::TagDun* defenderSquad = nullptr;
    // The selected support attacker's squad when it comes from another squad; null otherwise.
    rask::mt::TagDun* supportAttackerSquad = nullptr;
    std::span<const RewardExchange> exchanges;
};

inline constexpr int32_t kDefeatedTargetCapacity = 243;

// The targets a battle destroyed or damaged, each robot listed once (a damaged entry turns destroyed when the robot
// is destroyed later in the battle). It feeds the crew's experience.
struct DefeatedTargetList {
    struct Entry {
        RobotObject* robot = nullptr;
        PilotObject* mainPilot = nullptr;
        int32_t destroyed = 0;
    };
    Entry entries[kDefeatedTargetCapacity];
    int32_t count = 0;
};

DefeatedTargetList& GetDefeatedTargetList();
void ClearDefeatedTargetList(DefeatedTargetList& list);

// Settles the battle into `summary` (cleared, both growth records empty): nothing for a scripted battle, while
// rewards are withheld, or when neither side is an active player squad. The kills credited to the growth records.
int32_t SettleRewards(BattleResultSummary& summary, const BattleRewardInput& input);
// One destroyed target's kill money, drops and chips into the summary, with the first growth record's parts,
// spirits, kill rank and rates; the target gets the drop marker when it dropped anything.
void AccountDefeatedTarget(BattleResultSummary& summary, vela::mt::Coordinator* target);
// The experience each crew pilot of the first growth record gains from the listed targets.
void ComputeCrewExperience(BattleResultSummary& summary, const DefeatedTargetList& list, bool mapWeapon);
