// Applying a calculated battle of the live pair: the rewards and growth settled, the Will events and ailments, the
// battle counters raised, the HP, EN and ammunition the battle took, the support counters used, the drops of
// paid-out targets cleared, and the reward list built.
#include <algorithm>
#include <array>
#include <utility>

#include "app/progress/game_progress.h"
#include "battle/battle_calc.h"
#include "battle/battle_counters.h"
#include "battle/battle_prep.h"
#include "battle/battle_result_summary.h"
#include "battle/battle_reward.h"
#include "battle/battle_reward_settlement.h"
#include "data/coordinator.h"
#include "data/records/group_record.h"
#include "data/records/robot_drops.h"
#include "data/squads/tag_dun.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/status/ailments.h"
#include "rules/robots/unit_links.h"
#include "rules/squad_queries.h"
#include "rules/weapons/weapon_values.h"
#include "script/stage_rules.h"

namespace {

using vela::mt::Coordinator;

// Stage rule 5 withholds the rewards of battles.
constexpr int32_t kStageRuleNoBattleRewards = 5;
// A unit that withdrew (Will collapse) is marked in its group record's flags word.
constexpr uint32_t kGroupFlagWithdrew = 0x400000;
constexpr uint32_t kRecomputeAll = 63;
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

// The exchange's actor; a map weapon's later exchanges name none and share the first one's.
const BattleActor* ActorOf(const BattleResultRecord& r, const ExchangeEntry& entry) {
    if (entry.actor != nullptr && entry.actorCount > 0) return entry.actor;
    if (r.mapWeaponBattle != 0 && r.actorCount > 0) return &r.actors[0];
    return nullptr;
}

// The result word of the exchange's k-th target.
uint32_t ResultWordOf(const ExchangeEntry& entry, int32_t k) {
    if (entry.result == nullptr || entry.resultCount <= 0) return 0;
    return entry.result[std::min(k, entry.resultCount - 1)];
}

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
    const int32_t count = std::clamp(r.exchangeCount, 0, kBattleExchangeCapacity);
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
void ApplyWillEvents(const BattleCalc& calc) {
    const BattleResultRecord& r = calc.Result();
    if (r.scripted != 0) return;
    const bool mapWeapon = r.mapWeaponBattle != 0;
    const int32_t count = std::clamp(r.exchangeCount, 0, kBattleExchangeCapacity);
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
            if ((word & (kResultHit | kResultMissed)) != 0) {
                const bool clean = IsCleanHit(word);
                ApplyCrewWillEvent(actor->unit, clean ? kWillEventHit : kWillEventMissed, 0);
                ApplyCrewWillEvent(t.unit, clean ? kWillEventWasHit : kWillEventEvaded, 0);
            }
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
    const int32_t count = std::clamp(r.exchangeCount, 0, kBattleExchangeCapacity);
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

// HP, EN and ammunition: the costs of every actor that acted (once for a map weapon, and none in a scripted battle),
// then each target's damage, its EN losses and the withdrawal mark, then the linked units of every participant.
void ApplyDamageAndCosts(const BattleResultRecord& r) {
    const bool scripted = r.scripted != 0;
    const int32_t count = std::clamp(r.exchangeCount, 0, kBattleExchangeCapacity);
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
    for (int32_t i = 0; i < count; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        for (int32_t k = 0; k < entry.targetCount; ++k) {
            const BattleTarget& t = entry.target[k];
            if (t.unit == nullptr) continue;
            if (t.damage != 0) SubtractHp(t.unit, t.damage);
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
    for (int32_t p = 0; p < std::clamp(r.participantCount, 0, kBattleParticipantCapacity); ++p) {
        if (Coordinator* unit = r.participants[static_cast<size_t>(p)].unit; unit != nullptr) {
            ApplyToLinkedUnits(unit, 0, 0);
        }
    }
}

// The support counters (not in a scripted or map-weapon battle): the first attack by a support attacker of another
// squad uses one of its main pilot's support attacks, the first attack on a support defender one of that defender's
// main pilot's support defences. Actors that could not act are passed over.
void UseSupportCounters(const BattleResultRecord& r) {
    if (r.scripted != 0 || r.mapWeaponBattle != 0) return;
    const BattleActor* attackSubject = nullptr;
    const BattleTarget* defenceSubject = nullptr;
    const int32_t count = std::clamp(r.exchangeCount, 0, kBattleExchangeCapacity);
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
    if (attackSubject != nullptr && attackSubject->unit != nullptr) UseSupportAttack(attackSubject->unit->pilot);
    if (defenceSubject != nullptr && defenceSubject->unit != nullptr) UseSupportDefence(defenceSubject->unit->pilot);
}

// Drops are taken once: every participant outside the active player squads whose drops were paid out loses them.
void ClearTakenDrops(const BattleResultRecord& r) {
    if (r.scripted != 0) return;
    for (int32_t p = 0; p < std::clamp(r.participantCount, 0, kBattleParticipantCapacity); ++p) {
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

}  // namespace

void BattleCalc::ApplyResults() {
    BattleResultSummary& summary = GetBattleResultSummary();
    BattleRewardRecord& rewards = GetBattleRewardRecord();
    ClearResultSummary(summary);
    ClearDefeatedTargetList(GetDefeatedTargetList());
    SetResultSummary(&summary);
    const BattleResultRecord& r = *result_;
    const BattleRewardConditions conditions{.rewardsWithheld = IsStageRuleOn(kStageRuleNoBattleRewards),
                                            .scripted = r.scripted != 0,
                                            .mapWeapon = r.mapWeaponBattle != 0};
    summary.killStatisticBefore = GetEventCounter();
    SettleRewards(summary, MakeRewardInput(*this, conditions));
    summary.killStatisticAfter = GetEventCounter();
    ApplyWillEvents(*this);
    ApplyHitAilments(r);
    RaiseBattleCountersAfterCommand(summary, false, conditions);
    ApplyDamageAndCosts(r);
    UseSupportCounters(r);
    ClearTakenDrops(r);
    BuildRewardList(summary, rewards);
}
