/*
 * Turns the exchanges of a calculated battle into rewards for the player's side and pays them out.
 * SettleRewards drives it: it picks the growth records, walks the exchanges to collect money,
 * drops, kills and the defeated-target list, derives the crew's experience from that list, applies
 * the growth and finally pays. The order matters, because experience needs the finished list and
 * growth needs the finished experience. Money, chips and experience use the bonuses of the first
 * growth record, while kills and squad defeats go to the record of the unit that acted.
 */
#include "battle/rewards/battle_reward_settlement.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "battle/rewards/battle_result_summary.h"
#include "battle/rewards/battle_reward_growth.h"
#include "battle/rewards/battle_reward_rules.h"
#include "data/records/group_record.h"
#include "data/records/robot_drops.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_params.h"
#include "rules/parts/parts_stock.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_tension.h"
#include "rules/unit_rule_values.h"
#include "app/progress/skill_programs.h"

namespace {

constexpr int32_t kSpiritDoubleMoney = 27;
constexpr int32_t kSpiritDoubleExperience = 29;
constexpr int32_t kLastWonSkillProgramKind = 38;

// The rates of the first growth record's unit: 10,000 each without effect parameters.
struct RewardRates {
    int32_t money = kRewardRateNeutral;
    int32_t chips = kRewardRateNeutral;
    int32_t experience = kRewardRateNeutral;
};

RewardRates RatesOf(const CrewGrowthRecord& record) {
    RewardRates rates;
    if (record.unit == nullptr) return rates;
    if (const UnitEffectParams* context = GetEffectParams(record.unit, record.squad)) {
        rates.money = context->GetMoneyFactor();
        rates.chips = context->GetPointsFactor();
        rates.experience = context->GetExpFactor();
    }
    return rates;
}

// Without a unit the totals stay zero, so no part bonus applies.
PartBonusTotals PartsOf(const CrewGrowthRecord& record) {
    PartBonusTotals parts{};
    if (record.unit != nullptr) SumPartBonuses(record.unit, parts);
    return parts;
}

// A missing pilot counts as level 0, so an entry without a main pilot still yields a level gap.
int32_t PilotLevel(const PilotObject* pilot) {
    return pilot != nullptr && pilot->data != nullptr ? pilot->data->level : 0;
}

// The robot's and the pilot's values are added; whichever is missing adds nothing.
int32_t ExperienceValues(const DefeatedTargetList::Entry& entry) {
    int32_t values = 0;
    if (entry.robot != nullptr && entry.robot->definition != nullptr) values += entry.robot->definition->experienceValue;
    if (entry.mainPilot != nullptr && entry.mainPilot->definition != nullptr) {
        values += entry.mainPilot->definition->experienceValue;
    }
    return values;
}

// Entries are matched by robot pointer, which is what keeps a robot hit in several exchanges to
// one entry.
DefeatedTargetList::Entry* FindListed(DefeatedTargetList& list, const RobotObject* robot) {
    for (int32_t i = 0; i < std::clamp(list.count, 0, kDefeatedTargetCapacity); ++i) {
        if (list.entries[i].robot == robot) return &list.entries[i];
    }
    return nullptr;
}

// Lists the target's robot (destroyed, or damaged unless already listed); a listed damaged robot turns destroyed.
void ListTarget(DefeatedTargetList& list, vela::mt::Coordinator* unit, bool destroyed) {
    if (unit == nullptr || unit->robot == nullptr) return;
    if (DefeatedTargetList::Entry* listed = FindListed(list, unit->robot)) {
        if (destroyed) listed->destroyed = 1;
        return;
    }
    // Checked after the lookup, so a robot already listed can still turn destroyed when the list
    // is full. A new target is then left out and gives no experience, though its kill and money
    // are accounted separately.
    if (list.count >= kDefeatedTargetCapacity) return;
    list.entries[list.count++] = {unit->robot, unit->pilot, destroyed ? 1 : 0};
}

CrewGrowthRecord& CreditedRecord(BattleResultSummary& summary, int32_t actorRole) {
    return actorRole == kRewardSupportAttackerRole ? summary.second : summary.first;
}

// Stops at 32,767; wrapping to a negative count would make ApplyCrewGrowth skip the gain.
int16_t AddOne(int16_t value) { return value < INT16_MAX ? static_cast<int16_t>(value + 1) : value; }

// Chooses the player side's growth records; false when no side earns anything.
bool ChooseGrowthRecords(BattleResultSummary& summary, const BattleRewardInput& input) {
    // The attacker is tested first, so when both squads are active player squads only the
    // attacking side gets records.
    if (IsActivePlayerTag(input.attackerSquad)) {
        InitCrewGrowthRecord(summary.first, input.attackerSquad, 0);
        // A support attacker gets its own record, but not in a map weapon battle.
        if (!input.conditions.mapWeapon && input.supportAttackerSquad != nullptr) {
            summary.secondRecordPresent = 1;
            InitCrewGrowthRecord(summary.second, input.supportAttackerSquad, 0);
        }
        return true;
    }
    // A defending player squad earns only outside map weapon battles.
    if (input.conditions.mapWeapon || !IsActivePlayerTag(input.defenderSquad)) return false;
    InitCrewGrowthRecord(summary.first, input.defenderSquad, 0);
    return true;
}

// Whether the robot was destroyed in the battle: its first destruction found, unless a linked unit took its place.
bool WasDestroyed(const BattleRewardInput& input, const RobotObject* robot) {
    if (robot == nullptr) return false;
    for (const RewardExchange& exchange : input.exchanges) {
        for (const RewardTarget& target : exchange.targets) {
            if (target.unit == nullptr || target.unit->robot != robot) continue;
            if ((target.outcome & kRewardTargetDestroyed) == 0) continue;
            return (target.outcome & kRewardTargetReplacedByLink) == 0;
        }
    }
    return false;
}

// Called instead of ApplyCrewGrowth, so the pilots stay untouched and the values after remain
// those from before the battle. Clearing the experience also keeps SettleRewards from showing
// results on its account.
void WithholdGrowth(CrewGrowthRecord& record) {
    record.withheld = 1;
    std::fill(std::begin(record.experienceGained), std::end(record.experienceGained), 0);
    std::fill(std::begin(record.killsGained), std::end(record.killsGained), int16_t{0});
}

// Applies the growth of a record that holds a unit; the kills credited.
int32_t SettleGrowth(CrewGrowthRecord& record, const BattleRewardInput& input) {
    if (record.unit == nullptr) return 0;
    // Has to be decided before the growth is applied, as nothing here takes growth back from a
    // pilot.
    if (WasDestroyed(input, record.robot)) {
        WithholdGrowth(record);
        return 0;
    }
    return ApplyCrewGrowth(record);
}

// Reads only the summary, so money, parts, skill programs and chips are paid even when a record's
// growth was withheld.
void PayOut(BattleResultSummary& summary) {
    AddMoney(summary.moneyFromKills, 0);
    AddMoney(summary.extraMoney, 0);
    // The count goes on past the 64 kinds the list keeps: only the listed entries are paid.
    const int32_t parts = ListedPartCount(summary);
    for (int32_t i = 0; i < parts; ++i) AddPartStock(summary.parts[i], 1);
    const int32_t programs = std::clamp(summary.skillProgramCount, 0, kSummaryDropCapacity);
    for (int32_t i = 0; i < programs; ++i) {
        // Kinds outside 0 to 38 stay in the summary but are not added to the pending programs.
        if (summary.skillPrograms[i] >= 0 && summary.skillPrograms[i] <= kLastWonSkillProgramKind) {
            AddSkillProgramPending(summary.skillPrograms[i], 1);
        }
    }
    AddChips(summary.chips, 0);
    // Tests the collected amounts, not what was paid, so a skill program that was skipped above
    // still brings up the results.
    if (summary.moneyFromKills != 0 || summary.extraMoney != 0 || summary.partCount != 0 ||
        summary.skillProgramCount != 0 || summary.chips != 0) {
        summary.showResults = 1;
    }
}

}  // namespace

// One list for the whole program. It keeps its entries after a battle until it is cleared, which
// SettleRewards does once it has chosen its growth records.
DefeatedTargetList& GetDefeatedTargetList() {
    static DefeatedTargetList list;
    return list;
}

void ClearDefeatedTargetList(DefeatedTargetList& list) { list = DefeatedTargetList{}; }

// Needs the first growth record filled beforehand. It is used even when the support attacker made
// the kill, so that unit's own parts and kill rank do not affect the money or chips.
void AccountDefeatedTarget(BattleResultSummary& summary, vela::mt::Coordinator* target) {
    if (target == nullptr || target->robot == nullptr) return;
    const CrewGrowthRecord& first = summary.first;
    const PartBonusTotals parts = PartsOf(first);
    const RewardRates rates = RatesOf(first);
    const KillBonuses bonuses{.spiritDoubleMoney = HasCrewSpiritEffect(first.unit, kSpiritDoubleMoney),
                              .killRank = HasKillRank(first.crewCount > 0 ? first.crew[0] : nullptr),
                              .moneyRate = rates.money,
                              .chipRate = rates.chips};
    RobotObject* robot = target->robot;
    summary.moneyFromKills = AddCapped(summary.moneyFromKills, KillMoney(GetRobotBaseValue(robot), parts, bonuses),
                                       INT32_MAX);
    if (robot->data != nullptr) {
        const RobotDrops drops = ReadRobotDrops(*robot->data);
        // Part 0 means no part, whereas for skill programs 0 is a valid kind and a negative number
        // means none.
        for (const uint8_t part : drops.parts) {
            if (part != 0) ListDroppedPart(summary, part);
        }
        AddExtraMoney(summary, drops.money);
        for (const int16_t program : drops.skillPrograms) {
            if (program >= 0) ListDroppedSkillProgram(summary, program);
        }
        if (HasAnyDrop(drops) && target->GetGroupRecord() != nullptr) {
            target->GetGroupRecord()->flagsWord |= kGroupFlagDropMarker;
        }
    }
    const int32_t chipValue = robot->definition != nullptr ? robot->definition->chipValue : 0;
    // The definition's chips and the carried ones are summed first, so the part bonus and the rate
    // apply to both.
    summary.chips = AddCapped(summary.chips, KillChips(chipValue + GetRobotCarriedChips(robot), parts, bonuses),
                              kMaxBattleChips);
}

// Each pilot gets the full sum rather than a share, weighed by its own level. For a destroyed
// level 20 target worth 100, a level 17 pilot has a gap of 3 and gets 160, while a level 25 pilot
// has a gap of -5 and gets 10. The second growth record is not given experience here.
void ComputeCrewExperience(BattleResultSummary& summary, const DefeatedTargetList& list, bool mapWeapon) {
    CrewGrowthRecord& first = summary.first;
    if (first.unit == nullptr) return;
    const PartBonusTotals parts = PartsOf(first);
    const ExperienceBonuses bonuses{.spiritDouble = HasCrewSpiritEffect(first.unit, kSpiritDoubleExperience),
                                    .rate = RatesOf(first).experience};
    const int32_t count = std::clamp(list.count, 0, kDefeatedTargetCapacity);
    for (int32_t slot = 0; slot < std::clamp(first.crewCount, 0, kGrowthCrewCapacity); ++slot) {
        const int32_t level = PilotLevel(first.crew[slot]);
        int64_t sum = 0;
        for (int32_t i = 0; i < count; ++i) {
            const DefeatedTargetList::Entry& entry = list.entries[i];
            const int32_t gap = LevelGapFactor(PilotLevel(entry.mainPilot) - level);
            sum += TargetExperience(ExperienceValues(entry), gap, entry.destroyed != 0, mapWeapon);
        }
        // The bonuses are applied once to the whole sum, after the minimum per target has been
        // added in.
        first.experienceGained[slot] = CrewExperience(sum, parts, bonuses);
    }
}

int32_t SettleRewards(BattleResultSummary& summary, const BattleRewardInput& input) {
    // Returning here leaves the summary as it came in, with valid not set, and the defeated-target
    // list of an earlier battle in place.
    if (input.conditions.scripted || input.conditions.rewardsWithheld) return 0;
    if (!ChooseGrowthRecords(summary, input)) return 0;
    summary.valid = 1;
    DefeatedTargetList& list = GetDefeatedTargetList();
    ClearDefeatedTargetList(list);
    for (const RewardExchange& exchange : input.exchanges) {
        const bool playerActor = IsActivePlayerTag(exchange.actorSquad);
        for (const RewardTarget& target : exchange.targets) {
            // Only hostile targets hit by an active player squad count; exchanges acted by the
            // other side add nothing.
            if (!playerActor || !IsRelatedUnit(exchange.actorSquad, target.squad)) continue;
            if ((target.outcome & kRewardTargetDestroyed) != 0) {
                AccountDefeatedTarget(summary, target.unit);
                // Kills are credited to slot 0 alone, unlike experience, which goes to each crew
                // slot.
                int16_t& kills = CreditedRecord(summary, exchange.actorRole).killsGained[0];
                kills = AddOne(kills);
                ListTarget(list, target.unit, true);
            } else if (IsCleanHit(target.resultWord)) {
                ListTarget(list, target.unit, false);
            }
        }
        if (playerActor && exchange.wipedOutTargetSquad) {
            int16_t& defeats = CreditedRecord(summary, exchange.actorRole).squadDefeatsGained[0];
            defeats = AddOne(defeats);
        }
    }
    // Runs after the walk is complete, because a later exchange can turn a damaged entry into a
    // destroyed one.
    ComputeCrewExperience(summary, list, input.conditions.mapWeapon);
    int32_t credited = SettleGrowth(summary.first, input);
    // Looked at after SettleGrowth, which may have withheld the record and cleared its experience.
    if (summary.first.unit != nullptr && summary.first.withheld == 0 && summary.first.experienceGained[0] > 0) {
        summary.showResults = 1;
    }
    if (summary.secondRecordPresent != 0) credited += SettleGrowth(summary.second, input);
    if (summary.first.squad != nullptr) {
        // Both are set to the current tension, so the summary shows no counter gain at this point.
        summary.battleCounterBefore = summary.battleCounterAfter = GetTagTension(summary.first.squad);
    }
    PayOut(summary);
    return credited;
}
