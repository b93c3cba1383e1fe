// The steps of applying a battle that look at what each side and unit did: the squad-defeat bonus mark, the carrier
// counters, the squad-defeat SP bonus, the stage's battle count and the outcome reports, the attacked counts, the
// after-battle effects and marks and the special pilots' scores.
#include <array>

#include "app/progress/game_state_counter.h"
#include "data/battle_achievement_stats.h"
#include "battle/calc/battle_apply_steps.h"
#include "battle/prep/battle_prep.h"
#include "battle/rewards/battle_result_summary.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/effects/effect_unit_helpers.h"
#include "rules/effects/tag_walk.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/part_bonus.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_tension.h"
#include "rules/status/protagonist_values.h"
#include "rules/units/battle_outcome_reports.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// Map-state flags of a squad: the squad-defeat bonus it earned; attacked in this battle; its attacked count reset.
constexpr uint32_t kSquadDefeatBonusMark = 0x400;
// Set while UpdateAttackedCounts walks the exchanges and cleared from the participants' squads
// before it returns.
constexpr uint32_t kSquadAttackedMark = 0x20;
// May already be set when UpdateAttackedCounts starts. It wins over the attacked mark, so the
// count ends at 0 and not at 1.
constexpr uint32_t kSquadAttackedCountReset = 0x40;
// Ceiling of the attacked count: a squad at 20 stays at 20 when attacked again.
constexpr int32_t kMaxAttackedCount = 20;
// The squad's EX action that arms the squad-defeat bonus, and the one an attack of its own uses up.
constexpr int32_t kExActionSquadDefeatBonus = 3;
constexpr int32_t kExActionOwnAttack = 1;
// Part kinds: extra kind 5 (SP on a squad defeat), extra kind 13 (doubled counter gains). A unit with the parts'
// surround immunity keeps no attacked count.
constexpr int32_t kExtraKindDefeatSp = 5;
constexpr int32_t kExtraKindDoubleCounter = 13;
constexpr int16_t kSquadDefeatSp = 10;
// The pilot's after-battle mark (lock bit 19) becomes its settled mark (bit 4).
constexpr uint32_t kPilotAfterBattlePending = 0x80000;
constexpr uint32_t kPilotAfterBattleSettled = 0x10;
// Outcome reports.
constexpr int32_t kReportFought = kReportKindFought;
// Sent on top of kReportAttacked, when at least one attack had none of the kAssistedAttackBits.
constexpr int32_t kReportAttackedPlainly = 3;
constexpr int32_t kReportAttacked = 4;
constexpr int32_t kReportSupportAttacked = 5;
// Attacks taken as a support defender do not lead to this report.
constexpr int32_t kReportWasAttacked = 6;
constexpr int32_t kReportWasHit = 7;
constexpr int32_t kReportDestroyed = kReportKindDestroyed;
// The result-word bits of an attack made with help: support attacks and the combination or formation members.
constexpr uint32_t kAssistedAttackBits = kResultOtherSupportAttacker | kResultOwnSupportAttacker |
                                         kResultAttackerMemberFlag100 | kResultAttackerMemberFormation |
                                         kResultAttackerMemberFlag200 | kResultDefenderMemberFormation;
// Covers support defenders from the defender's own squad and from another squad alike.
constexpr uint32_t kSupportDefenderBits = kResultOwnSupportDefender | kResultOtherSupportDefender;
// Special pilot scores: the robots whose id's upper half is one of these score double when they have an ability.
constexpr int32_t kDoubleScoreRobotIds[] = {12960, 3104};
// For the attacking pilot; the pilot who was missed gains a score step instead.
constexpr int32_t kScoreMissed = -2;
constexpr int32_t kScoreNegated = -2;
constexpr int32_t kScoreTookHit = -1;

// A null unit gives empty totals, so callers can read the part counts without a null check of
// their own.
PartBonusTotals PartsOf(const Coordinator* unit) {
    PartBonusTotals parts{};
    if (unit != nullptr) SumPartBonuses(unit, parts);
    return parts;
}

// False when either squad is missing, so an exchange without targets cannot earn a squad-defeat
// bonus.
bool IsHostile(const TagDun* actor, const TagDun* target) {
    return actor != nullptr && target != nullptr && IsRelatedUnit(actor, target);
}

// The first target stands for the whole exchange; null when it has no targets.
const TagDun* FirstTargetSquad(const ExchangeEntry& entry) {
    return entry.target != nullptr && entry.targetCount > 0 ? entry.target[0].squad : nullptr;
}

// The selected support attacker's squad when it comes from another squad (role 1); null otherwise.
TagDun* OtherSquadSupportAttacker(const BattlePrepData& prep) {
    // The flag is tested before the index, because a selected support attacker without it does not
    // come from another squad and must not be treated as one.
    if ((prep.kindWord & kBattleFlagSupportOther) == 0) return nullptr;
    if (prep.selectedSupportAttacker < 0 || prep.selectedSupportAttacker >= kBattleSupportSlots) return nullptr;
    return prep.supportAttackers[prep.selectedSupportAttacker].tag;
}

// The selected support defender's unit; null without one.
const Coordinator* SelectedSupportDefender(const BattlePrepData& prep) {
    const int32_t selected = prep.selectedSupportDefender;
    if (selected < 0 || selected >= kBattleSupportSlots) return nullptr;
    // The member is chosen per support slot; Participant answers null for a member outside 0 to 3.
    return prep.supportDefenders[selected].Participant(prep.supportDefenderMembers[selected]);
}

// What one participant's unit did and took over the whole battle.
struct UnitDeeds {
    bool acted = false;              // acted against an attacked target
    bool actedUnassisted = false;    // ... with a result word free of every assist bit
    // Can be true together with actedAsSupport, since the flags gather over several exchanges.
    bool actedNotAsSupport = false;  // ... without the other-squad support-attacker bit
    bool actedAsSupport = false;     // ... with it
    bool destroyed = false;          // ... and destroyed that target
    bool attacked = false;
    bool attackedAsSupportDefender = false;
    bool attackedByOwnGroup = false;  // attacked, not as a support defender, by an actor of its own side group
    bool attackedPlainly = false;     // attacked without a support-defender bit
    bool cleanlyHit = false;
};

// Walks the targets of the exchanges and gathers what the unit did as actor and what it took as
// target. A flag once set stays set, so one matching exchange is enough. The unit must not be
// null, or it would match actors and targets that have none; the squad serves just the own-group
// test.
UnitDeeds DeedsOf(const BattleResultRecord& r, const TagDun* squad, const Coordinator* unit) {
    UnitDeeds d;
    for (int32_t i = 0; i < ExchangeCountOf(r); ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        const BattleActor* actor = ActorOf(r, entry);
        for (int32_t k = 0; k < entry.targetCount; ++k) {
            const BattleTarget& t = entry.target[k];
            const uint32_t word = ResultWordOf(entry, k);
            // A target that was not attacked counts for neither side, so destroyed can be set only
            // together with acted.
            if (!WasAttacked(word)) continue;
            if (actor != nullptr && actor->unit == unit) {
                d.acted = true;
                d.actedUnassisted = d.actedUnassisted || (word & kAssistedAttackBits) == 0;
                d.actedNotAsSupport = d.actedNotAsSupport || (word & kResultOtherSupportAttacker) == 0;
                d.actedAsSupport = d.actedAsSupport || (word & kResultOtherSupportAttacker) != 0;
                d.destroyed = d.destroyed || (t.outcome & kOutcomeDestroyed) != 0;
            }
            if (t.unit != unit) continue;
            d.attacked = true;
            const bool asSupportDefender = (word & kSupportDefenderBits) != 0;
            d.attackedAsSupportDefender = d.attackedAsSupportDefender || asSupportDefender;
            d.attackedPlainly = d.attackedPlainly || !asSupportDefender;
            // Catches a unit struck by its own side group. Stepping in as a support defender is
            // left out, because that case is judged by its own flag.
            d.attackedByOwnGroup = d.attackedByOwnGroup ||
                                   (!asSupportDefender && actor != nullptr && actor->squad != nullptr &&
                                    squad != nullptr && AreTagsInSameSideGroup(actor->squad, squad));
            d.cleanlyHit = d.cleanlyHit || IsCleanHit(word);
        }
    }
    return d;
}

// A unit's score step: 2 for the robots of the listed ids that have a robot ability, else 1.
int32_t ScoreStep(const Coordinator* unit) {
    const RobotObject* robot = unit != nullptr ? unit->robot : nullptr;
    if (robot == nullptr || robot->data == nullptr || robot->definition == nullptr) return 1;
    // Without a robot ability even a listed robot scores the single step.
    if (robot->data->robotAbility == 0) return 1;
    // The upper 16 bits are compared, so the lower half does not matter: 849346565 is 12960 *
    // 65536 + 5 and gives 12960. The unsigned cast keeps a negative id from shifting in sign bits.
    const int32_t upper = static_cast<int32_t>(static_cast<uint32_t>(robot->definition->robotId) >> 16);
    for (const int32_t id : kDoubleScoreRobotIds) {
        if (upper == id) return 2;
    }
    return 1;
}

}  // namespace

bool IsPlayerGroupSquad(const TagDun* squad) {
    return squad != nullptr && rask::mt::GetSideGroup(squad->State().side) == 0;
}

// Marks the squad whose EX action 3 is active when an attack in this battle wiped out a hostile
// squad. The action is spent by such an attack whether or not the target fell, but an early return
// leaves it active.
void CheckSquadDefeatBonus(const BattleCalc& calc, const BattleResultSummary& summary, bool rewardsWithheld) {
    const BattleResultRecord& r = calc.Result();
    if (r.scripted != 0) return;
    TagDun* squad = summary.first.squad;
    if (rewardsWithheld) {
        // With rewards withheld the squad comes from the preparation and not the summary, and it
        // must be an active player squad.
        squad = calc.Prep().Data().attacker.tag;
        if (!IsActivePlayerTag(squad)) return;
    }
    if (squad == nullptr || squad->Unit() == nullptr || !IsTagExActionActive(squad, kExActionSquadDefeatBonus)) return;
    // A squad whose own robot was destroyed gets no mark, and its action is not cleared.
    if (calc.GetDestroyedState(squad->Unit()->robot) == 1) return;
    bool recorded = false;
    for (int32_t i = 0; i < ExchangeCountOf(r); ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        const BattleActor* actor = ActorOf(r, entry);
        // Limits the check to the attacker and its support attackers; a defender's counterattack
        // neither earns the mark nor uses up the action.
        if (actor == nullptr || actor->role < kRoleAttacker || actor->role > kRoleSupportAttackerOwn) continue;
        if (!IsActivePlayerTag(actor->squad) || !IsHostile(actor->squad, FirstTargetSquad(entry))) continue;
        // Set before the wipe-out test, so that an attack the target survives still spends the
        // action below.
        recorded = true;
        if (calc.IsTargetSquadWipedOut(i)) {
            squad->State().stateFlags |= kSquadDefeatBonusMark;
            // The mark is a single bit, so further exchanges could add nothing.
            break;
        }
    }
    if (recorded) ClearTagExAction(squad, kExActionSquadDefeatBonus);
}

void RaiseCarrierBattleCounters(const BattleResultSummary& summary) {
    // Counts the multiples of ten the kill statistic passed: 19 to 21 gives 2 - 1 = 1, 9 to 31
    // gives 3, and 11 to 19 gives 0.
    const int32_t tens = summary.killStatisticAfter / 10 - summary.killStatisticBefore / 10;
    if (tens <= 0) return;
    ForEachTagOf(rask::mt::InPlayTagList(), [tens](TagDun* tag) {
        Coordinator* unit = tag->Unit();
        // Leaves out squads of other sides, squads that are aboard a carrier, and units that are
        // not carriers.
        if (tag->State().side != 0 || rask::mt::IsTagAboard(tag) || !rask::mt::IsCarrierUnit(unit)) return false;
        const bool doubled = PartsOf(unit).counts115[kExtraKindDoubleCounter] != 0;
        // With the doubling part, three tens passed add 6 instead of 3.
        AddTagTension(tag, doubled ? 2 * tens : tens);
        return false;
    });
}

// Gives SP for wiping out a hostile squad, at most once for each of the two sides however many
// exchanges did so.
void ApplySquadDefeatSpBonus(const BattleCalc& calc) {
    const BattleResultRecord& r = calc.Result();
    if (r.scripted != 0) return;
    const BattlePrepData& prep = calc.Prep().Data();
    std::array<TagDun*, 2> sideSquads = {prep.attacker.tag, prep.defender.tag};
    std::array<bool, 2> done = {};
    for (int32_t i = 0; i < ExchangeCountOf(r); ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        const BattleActor* actor = ActorOf(r, entry);
        if (actor == nullptr) continue;
        size_t side = 0;
        // In a map-weapon battle the attacking side is credited whatever the actor's role;
        // otherwise the role decides, and support defenders and other roles are skipped.
        if (r.mapWeaponBattle != 0 || (actor->role >= kRoleAttacker && actor->role <= kRoleSupportAttackerOwn)) {
            side = 0;
        } else if (actor->role == kRoleDefender) {
            side = 1;
        } else {
            continue;
        }
        if (done[side] || !calc.IsTargetSquadWipedOut(i) || !IsHostile(actor->squad, FirstTargetSquad(entry))) continue;
        // Set before the part is looked up, so a side without the part is not examined again for a
        // later exchange.
        done[side] = true;
        // The bonus goes to the unit of the side's main squad, even when a support attacker from
        // another squad made the kill.
        Coordinator* unit = sideSquads[side] != nullptr ? sideSquads[side]->Unit() : nullptr;
        if (unit != nullptr && PartsOf(unit).counts115[kExtraKindDefeatSp] != 0) AddPilotSp(unit->pilot, kSquadDefeatSp);
    }
}

// Counts the battle for the stage, then turns each participant's deeds into reports. A support
// attacker's squad from outside gets its own short path, and its kill is credited to the
// attacker's unit after the loop.
void ReportBattleOutcomes(const BattleCalc& calc) {
    const BattleResultRecord& r = calc.Result();
    if (r.scripted != 0) return;
    CountStageBattle();
    const BattlePrepData& prep = calc.Prep().Data();
    const TagDun* supportSquad = OtherSquadSupportAttacker(prep);
    const Coordinator* supportDefender = SelectedSupportDefender(prep);
    bool attackerDestroyedBySupport = false;
    for (int32_t p = 0; p < ParticipantCountOf(r); ++p) {
        const BattleParticipantEntry& participant = r.participants[static_cast<size_t>(p)];
        TagDun* squad = participant.squad;
        Coordinator* unit = participant.unit;
        if (unit == nullptr) continue;
        const UnitDeeds d = DeedsOf(r, squad, unit);
        if (supportSquad != nullptr && squad == supportSquad) {
            if (d.actedAsSupport) ReportUnitBattleOutcome(unit, kReportSupportAttacked);
            // Only remembered here, because several units of the support squad may have destroyed
            // something and the attacker is to be credited once for them.
            attackerDestroyedBySupport = attackerDestroyedBySupport || (d.acted && d.destroyed);
            // Skips the ordinary reports: the support squad is not reported as having fought, been
            // attacked or destroyed a unit.
            continue;
        }
        // A support defender attacked in that role is not reported as having fought, and neither
        // is a unit attacked by its own side group.
        const bool guarded = unit == supportDefender && d.attackedAsSupportDefender;
        if (!guarded && !d.attackedByOwnGroup) ReportUnitBattleOutcome(unit, kReportFought);
        if (d.actedUnassisted) ReportUnitBattleOutcome(unit, kReportAttackedPlainly);
        if (d.actedNotAsSupport) {
            ReportUnitBattleOutcome(unit, kReportAttacked);
            // Spent by an attack made in the unit's own right. A support attack for another squad
            // does not reach this line and leaves the action active.
            ClearTagExAction(squad, kExActionOwnAttack);
        }
        if (d.attackedPlainly) ReportUnitBattleOutcome(unit, kReportWasAttacked);
        if (d.cleanlyHit) ReportUnitBattleOutcome(unit, kReportWasHit);
        if (d.acted && d.destroyed) ReportUnitBattleOutcome(unit, kReportDestroyed);
    }
    if (attackerDestroyedBySupport) ReportUnitBattleOutcome(prep.attacker.units[0], kReportDestroyed);
}

// Works in passes over the squads' flags: mark the attacked squads, apply resets, raise the
// counts, then clear what is left. As the mark is one bit, a squad attacked in three exchanges of
// a battle gains 1 and not 3.
void UpdateAttackedCounts(const BattleResultRecord& r) {
    if (r.scripted != 0) return;
    for (int32_t i = 0; i < ExchangeCountOf(r); ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        const BattleActor* actor = ActorOf(r, entry);
        // An actor that was kept from acting attacked no one, so its targets are not marked.
        if (actor == nullptr || actor->reason != kCannotActNone) continue;
        for (int32_t k = 0; k < entry.targetCount; ++k) {
            const BattleTarget& t = entry.target[k];
            TagDun* marked = nullptr;
            if (t.role == kRoleDefender || t.role == kRoleSupportDefenderOwn) {
                marked = t.squad;
            } else if (t.role == kRoleSupportDefenderOther) {
                // When a defender from another squad stepped in, the count belongs to the squad it
                // covered, not to the supporter's.
                const ExchangeInfo* info = ExchangeInfoOf(r, i);
                if (info != nullptr && info->substituted != 0) marked = info->coveredSquad;
            }
            if (marked != nullptr) marked->State().stateFlags |= kSquadAttackedMark;
        }
    }
    const int32_t count = ParticipantCountOf(r);
    for (int32_t p = 0; p < count; ++p) {
        const BattleParticipantEntry& participant = r.participants[static_cast<size_t>(p)];
        if (participant.squad == nullptr) continue;
        TagMapState& state = participant.squad->State();
        // One immune participant is enough to reset the count of its whole squad.
        if (HasPartSurroundImmunity(participant.unit)) {
            state.stateFlags |= kSquadAttackedCountReset;
        }
        if ((state.stateFlags & kSquadAttackedCountReset) != 0) {
            state.byte77 = 0;
            // Clears the attacked mark too, or the next loop would raise the fresh 0 to 1.
            state.stateFlags &= ~(kSquadAttackedMark | kSquadAttackedCountReset);
        }
    }
    for (int32_t p = 0; p < count; ++p) {
        TagDun* squad = r.participants[static_cast<size_t>(p)].squad;
        if (squad == nullptr || (squad->State().stateFlags & kSquadAttackedMark) == 0) continue;
        TagMapState& state = squad->State();
        state.byte77 = static_cast<uint8_t>(std::min<int32_t>(state.byte77 + 1, kMaxAttackedCount));
        // Clearing the mark at once keeps a squad with several participants from being counted
        // again for its next one.
        state.stateFlags &= ~kSquadAttackedMark;
    }
    for (int32_t p = 0; p < count; ++p) {
        if (TagDun* squad = r.participants[static_cast<size_t>(p)].squad; squad != nullptr) {
            squad->State().stateFlags &= ~(kSquadAttackedMark | kSquadAttackedCountReset);
        }
    }
}

// Needs the two support subjects in the statistics filled beforehand, since they are passed to the
// result effects as supporters. The effects run before the pilots' marks are moved.
void RunAfterBattleSteps(const BattleCalc& calc, BattleAchievementStats& stats) {
    const BattleResultRecord& r = calc.Result();
    if (r.scripted != 0) return;
    const BattlePrepData& prep = calc.Prep().Data();
    // Measured before the result effects run.
    stats.distance = GetTagDistance(prep.attacker.tag, prep.defender.tag);
    const BattleSupportSubject attack{.supporter = {stats.attackSubject.squad, stats.attackSubject.unit},
                                      .supported = {prep.attacker.tag, prep.attacker.units[0]}};
    const BattleSupportSubject defence{.supporter = {stats.defenceSubject.squad, stats.defenceSubject.unit},
                                       .supported = {prep.defender.tag, prep.defender.units[0]}};
    RunBattleResultEffects(prep.attacker, prep.defender, attack, defence, false);
    for (int32_t p = 0; p < ParticipantCountOf(r); ++p) {
        PilotObject* crew[kCrewCapacity] = {};
        const int32_t n = ListCrew(r.participants[static_cast<size_t>(p)].unit, crew, true);
        for (int32_t i = 0; i < n; ++i) {
            if (crew[i] == nullptr || crew[i]->data == nullptr) continue;
            uint32_t& flags = crew[i]->data->lockFlags;
            // Pilots without the pending mark stay untouched, so a pilot listed twice is settled
            // once.
            if ((flags & kPilotAfterBattlePending) == 0) continue;
            // Moves the mark and keeps the other lock bits: 0x80001 becomes 0x11.
            flags = (flags & ~kPilotAfterBattlePending) | kPilotAfterBattleSettled;
        }
    }
}

// Scores the actor's and the target's pilot separately for each target, so one attack between two
// special pilots changes both scores. Pilots without a protagonist index are passed over.
void UpdateSpecialPilotScores(const BattleResultRecord& r) {
    for (int32_t i = 0; i < ExchangeCountOf(r); ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        const BattleActor* actor = ActorOf(r, entry);
        const Coordinator* actorUnit = actor != nullptr ? actor->unit : nullptr;
        const PilotObject* actorPilot = actorUnit != nullptr ? actorUnit->pilot : nullptr;
        const bool actorScores = GetProtagonistIndex(actorPilot) >= 0;
        for (int32_t k = 0; k < entry.targetCount; ++k) {
            const BattleTarget& t = entry.target[k];
            const uint32_t word = ResultWordOf(entry, k);
            const bool hit = (word & kResultHit) != 0;
            const bool negated = (word & kResultNegatedBits) != 0;
            // A hit takes precedence: a word with both bits counts as a hit and not also as a
            // miss.
            const bool missed = !hit && (word & kResultMissed) != 0;
            if (actorScores) {
                const int32_t c = ScoreStep(actorUnit);
                if (hit) AddPilotProtagonistValue(actorPilot, negated ? kScoreNegated : c);
                if (missed) AddPilotProtagonistValue(actorPilot, kScoreMissed);
                // Added on top of the hit's score: with a step of 2, a plain hit that destroys the
                // target gives 2 + 6 = 8. The same hit gives 4 with a step of 1.
                if ((t.outcome & kOutcomeDestroyed) != 0) AddPilotProtagonistValue(actorPilot, 3 * c);
            }
            const PilotObject* targetPilot = t.unit != nullptr ? t.unit->pilot : nullptr;
            if (GetProtagonistIndex(targetPilot) >= 0) {
                const int32_t c = ScoreStep(t.unit);
                // For the target a negated hit is a success worth its own score step, while a
                // plain hit costs 1 whatever the step.
                if (hit) AddPilotProtagonistValue(targetPilot, negated ? c : kScoreTookHit);
                if (missed) AddPilotProtagonistValue(targetPilot, c);
            }
        }
    }
}
