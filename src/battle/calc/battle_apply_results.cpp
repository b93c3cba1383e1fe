// Applying a calculated battle of the live pair, in its order: the rewards and growth settled, the Will events and
// ailments (unlock tracking paused), the squad-defeat bonus, the battle counters raised, the outcome reports, the HP,
// EN and ammunition the battle took, the support counters used, the attacked counts, the drops of paid-out targets
// cleared, the after-battle effects, the special pilots' scores, the reward list built and the achievement
// statistics handed on.
#include <algorithm>
#include <array>
#include <utility>

#include "app/progress/game_progress.h"
#include "data/battle_achievement_stats.h"
#include "battle/calc/battle_apply_steps.h"
#include "battle/calc/battle_calc.h"
#include "map/providers/battle_counters.h"
#include "battle/prep/battle_prep.h"
#include "battle/rewards/battle_result_summary.h"
#include "ui/providers/battle_reward.h"
#include "battle/rewards/battle_reward_settlement.h"
#include "rules/providers/battle_side.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/records/group_record.h"
#include "data/records/robot_drops.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/status/ailments.h"
#include "rules/robots/unit_links.h"
#include "rules/squad_queries.h"
#include "rules/status/unit_checks.h"
#include "rules/weapons/weapon_values.h"
#include "data/stage_rules.h"
#include "unitdev/rules/tac_customise.h"
#include "data/unit_dev_rules.h"

namespace {

using vela::mt::Coordinator;

// Stage rule 5 withholds the rewards of battles.
// A unit that withdrew (Will collapse) is marked in its group record's flags word.
constexpr uint32_t kGroupFlagWithdrew = 0x400000;
constexpr uint32_t kRecomputeAll = 63;
// The statistics: the combo count they mark, the HP of a nearly destroyed opponent and of a player unit nearly down.
constexpr int32_t kAchievementComboCount = 5;
constexpr int32_t kLowHpMark = 9;
constexpr int32_t kNearlyDownPercent = 20;
// Will events (the columns of the Will event table).
constexpr int32_t kWillEventHit = 0;
constexpr int32_t kWillEventMissed = 1;
constexpr int32_t kWillEventEvaded = 2;
constexpr int32_t kWillEventWasHit = 3;
constexpr int32_t kWillEventSquadDefeat = 6;
constexpr int32_t kWillEventAllyDestroyed = 7;
// The columns of an ailment row and the ailments they inflict, at level 2.
constexpr int32_t kAilmentColumnPilot = 0;
constexpr int32_t kAilmentColumnCrew = 1;
constexpr int32_t kAilmentColumnWill = 2;
constexpr int32_t kAilmentColumnSp = 3;
constexpr int32_t kPilotAilmentKind = 5;
constexpr int32_t kCrewAilmentKind = 8;
constexpr int32_t kInflictedAilmentLevel = 2;
constexpr std::pair<int32_t, int32_t> kRobotAilmentColumns[] = {{5, 2}, {6, 7}, {7, 4}};

// The settlement's view of the result record, made once.
struct RewardInputStorage {
    std::array<RewardTarget, kBattleTargetCapacity> targets{};
    std::array<RewardExchange, kBattleExchangeCapacity> exchanges{};
};
RewardInputStorage g_rewardInput;

BattleRewardInput MakeRewardInput(const BattleCalc& calc, const BattleRewardConditions& conditions) {
    const BattleResultRecord& r = calc.Result();
    const BattlePrepData& prep = calc.Prep().Data();
    BattleRewardInput input;
    input.conditions = conditions;
    input.attackerSquad = prep.attacker.tag;
    input.defenderSquad = prep.defender.tag;
    if ((prep.kindWord & kBattleFlagSupportOther) != 0 && prep.selectedSupportAttacker >= 0 &&
        prep.selectedSupportAttacker < kBattleSupportSlots) {
        input.supportAttackerSquad = prep.supportAttackers[prep.selectedSupportAttacker].tag;
    }
    size_t used = 0;
    const int32_t count = ExchangeCountOf(r);
    for (int32_t i = 0; i < count; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        const BattleActor* actor = ActorOf(r, entry);
        const size_t first = used;
        for (int32_t k = 0; k < entry.targetCount && used < g_rewardInput.targets.size(); ++k) {
            const BattleTarget& t = entry.target[k];
            g_rewardInput.targets[used++] = {.squad = t.squad, .unit = t.unit, .resultWord = ResultWordOf(entry, k),
                                              .outcome = t.outcome};
        }
        g_rewardInput.exchanges[static_cast<size_t>(i)] = {
            .actorSquad = actor != nullptr ? actor->squad : nullptr,
            .actorRole = actor != nullptr ? actor->role : -1,
            .targets = std::span<const RewardTarget>(g_rewardInput.targets.data() + first, used - first),
            .wipedOutTargetSquad = calc.IsTargetSquadWipedOut(i)};
    }
    input.exchanges = std::span<const RewardExchange>(g_rewardInput.exchanges.data(), static_cast<size_t>(count));
    return input;
}

// Will events (not in a scripted battle). A map weapon: each destroyed target of another side gives the actor's
// squad its map-weapon kill, and every other squad on the destroyed unit's side its ally-destroyed event. Other
// battles, target by target: a clean hit gives the actor "hit" and the target "was hit", anything else attacked gives
// "missed" and "evaded"; a destruction gives the destroyer (the attacker's squad for a support attacker of another
// squad) its kill and the destroyed unit's side the ally-destroyed event; a wiped-out target squad gives the actor's
// side its squad-defeat event.
// A hit event's Will for the actor and the target: the event kinds are the roles of the effect engine's result
// contexts, so an ability can give Will on a hit, a miss, an evasion or a hit taken; each side adds its context's
// battle Will bonus to its event.
void ApplyHitWillEvents(const BattleActor& actor, const BattleTarget& target, bool cleanHit) {
    const int32_t actorEvent = cleanHit ? kWillEventHit : kWillEventMissed;
    const int32_t targetEvent = cleanHit ? kWillEventWasHit : kWillEventEvaded;
    UnitEffectParams actorContext;
    UnitEffectParams targetContext;
    BuildBattleResultEffectParams(actorContext, targetContext, {actor.role, actor.unit, actor.squad},
                                  {target.role, target.unit, target.squad}, actorEvent, targetEvent);
    ApplyCrewWillEvent(actor.unit, actorEvent, static_cast<int16_t>(actorContext.GetBattleWillBonus()));
    ApplyCrewWillEvent(target.unit, targetEvent, static_cast<int16_t>(targetContext.GetBattleWillBonus()));
}

void ApplyWillEvents(const BattleCalc& calc, BattleAchievementStats& stats) {
    const BattleResultRecord& r = calc.Result();
    if (r.scripted != 0) return;
    const bool mapWeapon = r.mapWeaponBattle != 0;
    if (mapWeapon) stats.flags |= kAchievementMapWeapon;
    const int32_t count = ExchangeCountOf(r);
    for (int32_t i = 0; i < count; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        const BattleActor* actor = ActorOf(r, entry);
        if (actor == nullptr || actor->squad == nullptr) continue;
        for (int32_t k = 0; k < entry.targetCount; ++k) {
            const BattleTarget& t = entry.target[k];
            if (t.unit == nullptr) continue;
            const bool destroyed = (t.outcome & kOutcomeDestroyed) != 0;
            if (mapWeapon) {
                if (!destroyed) continue;
                if (t.squad == nullptr || t.squad->State().side != actor->squad->State().side) {
                    ApplyDestroyerWillEvent(actor->squad, true);
                }
                ApplyWillEventToSide(t.unit, t.squad, kWillEventAllyDestroyed);
                continue;
            }
            const uint32_t word = ResultWordOf(entry, k);
            if ((word & (kResultHit | kResultMissed)) != 0) ApplyHitWillEvents(*actor, t, IsCleanHit(word));
            if (destroyed) {
                const BattlePrepData& prep = calc.Prep().Data();
                ApplyDestroyerWillEvent(actor->role == kRoleSupportAttackerOther ? prep.attacker.tag : actor->squad,
                                        false);
                ApplyWillEventToSide(t.unit, t.squad, kWillEventAllyDestroyed);
            }
        }
        if (!mapWeapon && calc.IsTargetSquadWipedOut(i)) {
            ApplyWillEventToSide(actor->squad->Unit(), actor->squad, kWillEventSquadDefeat);
        }
    }
}

// The ailment a cleanly hit target took, on the target (not in a scripted battle): the row's Will and SP changes to
// the main pilot; the pilot ailment (5) on the main pilot or the crew ailment (8) on every crew pilot, at level 2 and
// refreshed; robot ailments 2, 7 and 4 at level 2, with the unit's parameters recomputed. The row's EN change is
// taken with the damage.
void ApplyHitAilment(const BattleTarget& t) {
    const AilmentRow& row = GetAilmentRow(t.ailment);
    PilotObject* pilot = t.unit->pilot;
    if (const int16_t will = row.columns[kAilmentColumnWill]; will != 0) AddPilotWill(pilot, will);
    if (const int16_t sp = row.columns[kAilmentColumnSp]; sp != 0) AddPilotSp(pilot, sp);
    if (row.columns[kAilmentColumnPilot] != 0 && pilot != nullptr) {
        SetPilotAilmentLevel(pilot, kPilotAilmentKind, kInflictedAilmentLevel);
        RefreshPilotFromDefinition(pilot, kRefreshAll);
    }
    if (row.columns[kAilmentColumnCrew] != 0) {
        PilotObject* crew[kCrewCapacity] = {};
        const int32_t count = ListCrew(t.unit, crew, true);
        for (int32_t i = 0; i < count; ++i) {
            if (crew[i] == nullptr) continue;
            SetPilotAilmentLevel(crew[i], kCrewAilmentKind, kInflictedAilmentLevel);
            RefreshPilotFromDefinition(crew[i], kRefreshAll);
        }
    }
    RobotData* robot = t.unit->robot != nullptr ? t.unit->robot->data : nullptr;
    bool robotAilment = false;
    for (const auto& [column, kind] : kRobotAilmentColumns) {
        if (row.columns[column] == 0 || robot == nullptr) continue;
        SetRobotAilmentLevel(robot, kind, kInflictedAilmentLevel);
        robotAilment = true;
    }
    if (robotAilment) RecomputeParameters(t.unit, kRecomputeAll);
}

void ApplyHitAilments(const BattleResultRecord& r) {
    if (r.scripted != 0) return;
    const int32_t count = ExchangeCountOf(r);
    for (int32_t i = 0; i < count; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        for (int32_t k = 0; k < entry.targetCount; ++k) {
            const BattleTarget& t = entry.target[k];
            if (t.unit == nullptr || t.ailment < 1 || t.ailment > kAilmentKindCount) continue;
            if (IsCleanHit(ResultWordOf(entry, k))) ApplyHitAilment(t);
        }
    }
}

// The EN and ammunition of one attack: the actor's, then each combination partner's.
void PayAttackCosts(const BattleActor& actor) {
    if (actor.enCost != 0) SubtractUnitEn(actor.unit, actor.enCost);
    if (actor.partnerEntry != nullptr && WeaponUsesAmmo(actor.weapon)) {
        StepDownWeaponGauge(actor.unit, actor.weapon, *actor.partnerEntry);
    }
    for (int32_t p = 0; p < std::min(actor.partnerCount, kComboPartnerCapacity); ++p) {
        const ComboPartnerEntry& partner = actor.partners[static_cast<size_t>(p)];
        if (partner.unit == nullptr) continue;
        if (const int32_t cost = ComboPartnerEnCost(partner); cost != 0) SubtractUnitEn(partner.unit, cost);
        if (partner.partnerEntry != nullptr && WeaponUsesAmmo(partner.weapon)) {
            StepDownWeaponGauge(partner.unit, partner.weapon, *partner.partnerEntry);
        }
    }
}

// The player group's damage in one battle: a map weapon's total and largest hit, else a sum per target unit.
struct DamageTally {
    int32_t mapWeaponTotal = 0;
    int32_t mapWeaponLargest = 0;
    std::array<const Coordinator*, kAchievementDamageSums> units{};
    std::array<int32_t, kAchievementDamageSums> sums{};

    void AddToUnit(const Coordinator* unit, int32_t damage) {
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] == nullptr) units[i] = unit;
            if (units[i] == unit) {
                sums[i] += damage;
                return;
            }
        }
    }
    int32_t Largest() const { return std::max(mapWeaponLargest, *std::max_element(sums.begin(), sums.end())); }
    int32_t Total() const {
        int32_t total = mapWeaponTotal;
        for (const int32_t sum : sums) total += sum;
        return total;
    }
};

// What the player group's damage to a target outside it adds to the statistics (the map weapon's once its costs
// were paid): the damage tallied, and for a destroyed target the critical kill and the small-robot kill marks; a
// defender's counter weapon marks its answer.
void CountDamage(const BattleResultRecord& r, const BattleActor& actor, const BattleTarget& t, uint32_t word,
                 bool mapWeaponPaid, DamageTally& tally, BattleAchievementStats& stats) {
    if ((t.outcome & kOutcomeWithdrawn) != 0 || !IsPlayerGroupSquad(actor.squad) || IsPlayerGroupSquad(t.squad)) {
        return;
    }
    if (r.mapWeaponBattle != 0) {
        if (!mapWeaponPaid) return;
        tally.mapWeaponTotal += t.damage;
        tally.mapWeaponLargest = std::max(tally.mapWeaponLargest, t.damage);
        return;
    }
    tally.AddToUnit(t.unit, t.damage);
    if ((t.outcome & kOutcomeDestroyed) != 0) {
        if ((word & kDamageBitCritical) != 0) ++stats.criticalKills;
        if (RobotClassByte(t.robot) > 2 && RobotClassByte(actor.robot) < 2) {
            stats.specialFlags |= kAchievementGiantKilled;
        }
    }
    if (actor.role == kRoleDefender && IsCounterWeapon(actor.unit, actor.weapon)) {
        stats.specialFlags |= kAchievementCounterWeapon;
    }
}

// HP, EN and ammunition: the costs of every actor that acted (once for a map weapon, and none in a scripted battle),
// then each target's damage (counted for the statistics), its EN losses and the withdrawal mark, then the linked
// units of every participant and the HP marks of the statistics.
void ApplyDamageAndCosts(const BattleResultRecord& r, BattleAchievementStats& stats) {
    const bool scripted = r.scripted != 0;
    const int32_t count = ExchangeCountOf(r);
    bool mapWeaponPaid = false;
    for (int32_t i = 0; i < count && !scripted; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        if (entry.actor == nullptr || entry.actorCount <= 0) continue;
        const BattleActor& actor = entry.actor[0];
        if (actor.unit == nullptr || actor.weaponSlot < 0 || actor.reason != kCannotActNone) continue;
        if (r.mapWeaponBattle != 0 && mapWeaponPaid) continue;
        PayAttackCosts(actor);
        mapWeaponPaid = true;
    }
    DamageTally tally;
    for (int32_t i = 0; i < count; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        const BattleActor* actor = ActorOf(r, entry);
        for (int32_t k = 0; k < entry.targetCount; ++k) {
            const BattleTarget& t = entry.target[k];
            if (t.unit == nullptr) continue;
            if (t.damage != 0) {
                SubtractHp(t.unit, t.damage);
                if (!scripted && actor != nullptr) {
                    CountDamage(r, *actor, t, ResultWordOf(entry, k), mapWeaponPaid, tally, stats);
                }
            }
            if (!scripted) {
                if (const int32_t en = TargetEnLost(t); en != 0) SubtractUnitEn(t.unit, en);
            }
            if ((t.outcome & kOutcomeWithdrawn) != 0) {
                if (RobotGroupRecord* group = t.unit->GetGroupRecord(); group != nullptr) {
                    group->flagsWord |= kGroupFlagWithdrew;
                }
            }
        }
    }
    for (int32_t p = 0; p < ParticipantCountOf(r); ++p) {
        const BattleParticipantEntry& participant = r.participants[static_cast<size_t>(p)];
        Coordinator* unit = participant.unit;
        if (unit == nullptr) continue;
        ApplyToLinkedUnits(unit, 0, 0);
        const RobotData* robot = unit->robot != nullptr ? unit->robot->data : nullptr;
        if (scripted || robot == nullptr) continue;
        if (!IsPlayerGroupSquad(participant.squad)) {
            if (robot->hp >= 1 && robot->hp <= kLowHpMark) stats.flags |= kAchievementLowHpSurvivor;
        } else if (IsUnitHpAtOrBelowPercent(unit, kNearlyDownPercent)) {
            stats.specialFlags |= kAchievementPlayerNearlyDown;
        }
    }
    if (scripted) return;
    stats.largestDamage = tally.Largest();
    AddTacDamageTotal(static_cast<uint32_t>(std::max(tally.Total(), 0)));
}

// The support counters (not in a scripted or map-weapon battle): the first attack by a support attacker of another
// squad (the attack subject) uses one of its main pilot's support attacks, the first attack on a support defender
// (the defence subject) one of that defender's main pilot's support defences. Actors that could not act are passed
// over.
void UseSupportCounters(const BattleResultRecord& r, BattleAchievementStats& stats) {
    if (r.scripted != 0 || r.mapWeaponBattle != 0) return;
    const BattleActor* attackSubject = nullptr;
    const BattleTarget* defenceSubject = nullptr;
    const int32_t count = ExchangeCountOf(r);
    for (int32_t i = 0; i < count; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        if (entry.actor == nullptr || entry.actorCount <= 0 || entry.actor->reason != kCannotActNone) continue;
        const uint32_t word = ResultWordOf(entry, 0);
        if (attackSubject == nullptr && (word & kResultOtherSupportAttacker) != 0) attackSubject = entry.actor;
        if (defenceSubject == nullptr && entry.targetCount > 0 &&
            (word & (kResultOwnSupportDefender | kResultOtherSupportDefender)) != 0) {
            defenceSubject = entry.target;
        }
    }
    if (attackSubject != nullptr) {
        stats.attackSubject = {attackSubject->squad, attackSubject->unit};
        if (IsPlayerGroupSquad(attackSubject->squad)) stats.flags |= kAchievementPlayerSupportAttack;
        if (attackSubject->unit != nullptr) UseSupportAttack(attackSubject->unit->pilot);
    }
    if (defenceSubject != nullptr) {
        stats.defenceSubject = {defenceSubject->squad, defenceSubject->unit};
        if (defenceSubject->unit != nullptr) UseSupportDefence(defenceSubject->unit->pilot);
    }
}

// Drops are taken once: every participant outside the active player squads whose drops were paid out loses them.
void ClearTakenDrops(const BattleResultRecord& r) {
    if (r.scripted != 0) return;
    for (int32_t p = 0; p < ParticipantCountOf(r); ++p) {
        const BattleParticipantEntry& entry = r.participants[static_cast<size_t>(p)];
        if (entry.unit == nullptr || IsActivePlayerTag(entry.squad)) continue;
        RobotGroupRecord* group = entry.unit->GetGroupRecord();
        if (group == nullptr || (group->flagsWord & kGroupFlagDropMarker) == 0) continue;
        group->flagsWord &= ~kGroupFlagDropMarker;
        if (entry.unit->robot != nullptr && entry.unit->robot->data != nullptr) {
            WriteRobotDrops(*entry.unit->robot->data, RobotDrops{});
        }
        RecomputeParameters(entry.unit, kRecomputeAll);
        ApplyToLinkedUnits(entry.unit, 0, 0);
    }
}

// Every unit of the game, for the unlock tracking's snapshot; null without a director.
const CoordinatorListMng* EveryUnit() {
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    return director != nullptr ? &director->GetCoordinatorList() : nullptr;
}

}  // namespace

void BattleCalc::ApplyResults() {
    BattleResultSummary& summary = GetBattleResultSummary();
    BattleRewardRecord& rewards = GetBattleRewardRecord();
    ClearResultSummary(summary);
    ClearDefeatedTargetList(GetDefeatedTargetList());
    SetResultSummary(&summary);
    const BattleResultRecord& r = *result_;
    const bool scripted = r.scripted != 0;
    achievements_ = BattleAchievementStats{};
    if (GetComboCount() == kAchievementComboCount) achievements_.flags |= kAchievementComboOfFive;
    const BattleRewardConditions conditions{.rewardsWithheld = IsStageRuleOn(kStageRuleNoBattleRewards),
                                            .scripted = scripted,
                                            .mapWeapon = r.mapWeaponBattle != 0};
    summary.killStatisticBefore = GetEventCounter();
    achievements_.kills = SettleRewards(summary, MakeRewardInput(*this, conditions));
    // The Will events and ailments are not tracked one by one: the snapshot taken here is compared at the end.
    DisableUnlockTracking();
    if (!scripted) SnapshotWillBeforeBattle(EveryUnit());
    ApplyWillEvents(*this, achievements_);
    ApplyHitAilments(r);
    EnableUnlockTracking();
    CheckSquadDefeatBonus(*this, summary, conditions.rewardsWithheld);
    summary.killStatisticAfter = GetEventCounter();
    RaiseCarrierBattleCounters(summary);
    RaiseBattleCountersAfterCommand(summary, false, conditions);
    ApplySquadDefeatSpBonus(*this);
    ReportBattleOutcomes(*this);
    ApplyDamageAndCosts(r, achievements_);
    UseSupportCounters(r, achievements_);
    UpdateAttackedCounts(r);
    ClearTakenDrops(r);
    RunAfterBattleSteps(*this, achievements_);
    UpdateSpecialPilotScores(r);
    BuildRewardList(summary, rewards);
    if (!scripted) {
        NotifyBattleResults(achievements_);
        NotifyWillChangesAfterBattle(EveryUnit());
    }
}
