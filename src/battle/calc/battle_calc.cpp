// The passes and exchange sequences of a single-target battle, the map-weapon battle, and the battle objects.
#include "battle/calc/battle_calc.h"

#include <algorithm>

#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_reward.h"
#include "data/coordinator.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"
#include "data/windows/weapon_reads.h"
#include "data/onmap/map_grid.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_tension.h"
#include "rules/weapons/weapon_usability.h"
#include "rules/weapons/weapon_values.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// The defender strikes first with a weapon of flag 0x1000 or a pilot of this skill.
constexpr int32_t kSkillFirstStrike = 83;
// The override words of the whole battle.
constexpr int32_t kFirstStrikeYes = 1;
// A first-strike word other than 1 or 3 leaves the decision to the weapon, the pilot skill and the
// chosen actions.
constexpr int32_t kFirstStrikeNo = 3;
constexpr int32_t kOverrideWord10Default = 3;
constexpr int32_t kOverrideWordScriptedFlag = 13;
// Marks of one battle, cleared on every squad that can take part before it.
constexpr uint32_t kGroupBattleMarks = (1u << 17) | (1u << 22);
constexpr uint32_t kPilotBattleMark = 1u << 19;

// The two calculators write to separate records, so running a simulation leaves the live result
// untouched.
BattleResultRecord g_liveResult;
BattleResultRecord g_simulationResult;

void ClearSquadMarks(TagDun* tag) {
    if (tag == nullptr) return;
    Coordinator* unit = tag->Unit();
    if (unit == nullptr) return;
    // Clears only the two battle bits and keeps the rest of the state word. A squad without a unit
    // was left above, and a unit without a group record still has its crew cleared.
    if (RobotGroupRecord* group = unit->GetGroupRecord(); group != nullptr) group->stateWord &= ~kGroupBattleMarks;
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    for (int32_t i = 0; i < count; ++i) {
        if (crew[i] != nullptr && crew[i]->data != nullptr) crew[i]->data->lockFlags &= ~kPilotBattleMark;
    }
}

}  // namespace

void ResetBattleOverrides(BattleOverrides& overrides) {
    // The script words must be reset first, since the loop then puts the default into word 10 of
    // each row and a later reset would wipe it.
    overrides = BattleOverrides{};
    for (BattleScriptOverride& row : overrides.rows) row.words[10] = kOverrideWord10Default;
}

BattleCalc& GetBattleCalc() {
    // Built on the first call and kept for the rest of the program. It holds pointers to the live
    // preparation state and result record, so resetting those in place is enough and the object is
    // never rebuilt.
    static BattleCalc calc(&GetBattlePrepState(), &g_liveResult);
    return calc;
}

BattleCalc& GetSimulationBattleCalc() {
    static BattleCalc calc(&GetSimulationBattlePrepState(), &g_simulationResult);
    return calc;
}

void CreateBattleObjects() {
    // Both preparation states are reset and both result records replaced on each call, while the
    // calculators are created just once. Their return values are ignored here because the calls
    // serve to construct them.
    GetBattlePrepState().Reset(kBattlePrepAllParts);
    SelectCurrentBattlePrepState(GetBattlePrepState());
    GetBattleCalc();
    GetSimulationBattlePrepState().Reset(kBattlePrepAllParts);
    GetSimulationBattleCalc();
    g_liveResult = BattleResultRecord{};
    g_simulationResult = BattleResultRecord{};
    GetBattleRewardRecord() = BattleRewardRecord{};
}

void BattleCalc::ResolveExchange(const BattleOverrides* overrides, int32_t alwaysTwice, int32_t realBattle) {
    // Cleared here and not in RunBattle, because the second pass must still see the verdicts
    // judged from the first.
    verdicts_.fill(kVerdictNone);
    RunBattle(overrides, realBattle, nullptr);
    const BattlePrepData& d = prep_->Data();
    const bool supportDefender = d.selectedSupportDefender >= 0;
    // The verdicts are judged whenever a support defender stands by, so that a forced second pass also gives it only
    // the hits the main attack landed.
    const bool landed = supportDefender && JudgeFirstPass();
    // A second pass has three possible causes: the caller demands it, an event battle has a
    // support defender selected with open slots, or the main attack landed while a support
    // defender was selected. Otherwise the first pass is the final result.
    const bool second =
        alwaysTwice == 1 || (d.eventBattle != 0 && d.supportDefenderSlots > 0 && supportDefender) || landed;
    if (!second) return;
    // Must be a copy. RunBattle clears the result record, including defenderFirst, before it reads
    // the pointer, so a pointer into the record would always deliver 0. Fixing the order also
    // keeps the exchange indexes of the verdicts valid in the second pass.
    const int32_t defenderFirst = result_->defenderFirst;
    RunBattle(overrides, realBattle, &defenderFirst);
}

bool BattleCalc::JudgeFirstPass() {
    bool anyHit = false;
    // The verdict array may be shorter than the exchange list, so the smaller count bounds the
    // loop.
    const int32_t count = std::min(result_->exchangeCount, kBattleSupportVerdicts);
    for (int32_t i = 0; i < count; ++i) {
        const ExchangeEntry& entry = result_->exchanges[static_cast<size_t>(i)];
        // The main attacker's own attack; a map weapon's later steps share the actor of step 0.
        const BattleActor* actor = entry.actorCount > 0 ? entry.actor : nullptr;
        if (actor == nullptr && result_->mapWeaponBattle != 0 && result_->actorCount > 0) actor = &result_->actors[0];
        // Counters and support attacks keep the verdict none, so they neither cause a second pass
        // nor pin a later roll.
        if (actor == nullptr || actor->role != kRoleAttacker) continue;
        bool hit = false;
        for (int32_t r = 0; r < entry.resultCount; ++r) hit = hit || IsCleanHit(entry.result[r]);
        // Stored under the exchange index, which is how RunStep looks it up again. An attack that
        // could not act is judged like a miss unless its result counts as a clean hit.
        verdicts_[static_cast<size_t>(i)] = hit ? kVerdictHit : kVerdictMissed;
        anyHit = anyHit || hit;
    }
    return anyHit;
}

void BattleCalc::BeginCalculation(const BattleOverrides* overrides, int32_t realBattle) {
    realBattle_ = realBattle;
    if (overrides == nullptr) {
        // Without a script the calculator falls back on its own override object, reset each time
        // so that nothing from an earlier use remains.
        ResetBattleOverrides(defaultOverrides_);
        overrides = &defaultOverrides_;
    }
    // Only the pointer is kept, so the caller's overrides must outlive the calculation. It has to
    // be set before ClearResultRecord, which reads the mode through it.
    overrides_ = overrides;
    ClearBattleMarks();
    ClearResultRecord();
}

void BattleCalc::ClearBattleMarks() const {
    const BattlePrepData& d = prep_->Data();
    ClearSquadMarks(d.attacker.tag);
    // A negative index means no support attacker is selected, so the range test guards the array
    // access as well as the choice.
    if (d.selectedSupportAttacker >= 0 && d.selectedSupportAttacker < kBattleSupportSlots) {
        ClearSquadMarks(d.supportAttackers[d.selectedSupportAttacker].tag);
    }
    for (int32_t i = 0; i < d.attackerCombo.count && i < 2; ++i) ClearSquadMarks(d.attackerCombo.records[i].tag);
    ClearSquadMarks(d.defender.tag);
    if (d.selectedSupportDefender >= 0 && d.selectedSupportDefender < kBattleSupportSlots) {
        ClearSquadMarks(d.supportDefenders[d.selectedSupportDefender].tag);
    }
    for (int32_t i = 0; i < d.defenderCombo.count && i < 2; ++i) ClearSquadMarks(d.defenderCombo.records[i].tag);
    for (int32_t i = 0; i < d.mapTargetCount && i < kMapWeaponTargetMax; ++i) ClearSquadMarks(d.mapTargets[i].tag);
}

void BattleCalc::ClearResultRecord() {
    BattleResultRecord& r = *result_;
    // The actor, target and result arrays are not wiped, only their counts return to 0.
    // ResolveAttack resets a slot when it takes it, so entries beyond the counts can hold old data
    // and must not be read.
    r.exchanges.fill(ExchangeEntry{});
    r.exchangeCount = 0;
    r.infos.fill(ExchangeInfo{});
    r.participantCount = 0;
    r.participants.fill(BattleParticipantEntry{});
    r.actorCount = 0;
    r.targetCount = 0;
    r.resultCount = 0;
    r.defenderFirst = 0;
    r.firstStrikeFixed = 0;
    r.skipIdleCounter = 0;
    r.noCounter = 0;
    r.mapWeaponBattle = 0;
    r.maxBreak = 0;
    r.scripted = overrides_->mode == 1 ? 1 : 0;
}

bool BattleCalc::DefenderStrikesFirst() const {
    // The script decides before any rule. Failing that, the defender must have chosen to attack
    // and extra action 1 must not be active on the attacking squad; then either the weapon flag or
    // the pilot skill is enough.
    if (overrides_->firstStrike == kFirstStrikeYes) return true;
    if (overrides_->firstStrike == kFirstStrikeNo) return false;
    const BattlePrepData& d = prep_->Data();
    if (d.defender.action != kActionAttack || IsTagExActionActive(d.attacker.tag, 1)) return false;
    const Coordinator* unit = d.defender.Participant(d.targetMember);
    return IsWeaponFlag1000(unit, d.defender.WeaponSlot(d.targetMember), static_cast<int32_t>(kWeaponSourceAll)) ||
           PilotHasSkill(d.defender.Pilot(d.targetMember), kSkillFirstStrike) != 0;
}

void BattleCalc::RunBattle(const BattleOverrides* overrides, int32_t realBattle, const int32_t* defenderFirst) {
    BeginCalculation(overrides, realBattle);
    BattleResultRecord& r = *result_;
    const BattlePrepData& d = prep_->Data();
    // A given order marks the second pass. The firstStrikeFixed flag set here is also what lets
    // CheckSupportDefence bring in the support defender.
    if (defenderFirst != nullptr) {
        r.defenderFirst = *defenderFirst;
        r.firstStrikeFixed = 1;
    } else {
        r.defenderFirst = DefenderStrikesFirst() ? 1 : 0;
    }
    const bool defenderArmed = d.defender.WeaponSlot(d.targetMember) >= 0;
    if (r.scripted != 0) {
        // In a scripted battle this needs both a defender without a weapon slot and a nonzero
        // script word.
        r.skipIdleCounter = !defenderArmed && overrides_->word1 != 0 ? 1 : 0;
        r.noCounter = 0;
    } else {
        bool usable = false;
        // For a defender that chose to defend or evade, the counter weapons are listed just to
        // learn whether at least one was usable. The chosen slot and the reasons are dropped.
        if (d.defender.action == kActionDefend || d.defender.action == kActionEvade) {
            WeaponStates states{};
            WeaponReasons reasons{};
            int32_t chosen = -1;
            usable = rask::mt::ListCounterWeapons(d.defender.tag, d.targetMember, d.attacker.tag, states, chosen,
                                                  reasons) > 0;
        }
        r.skipIdleCounter = usable ? 1 : 0;
        r.noCounter = d.defender.action != kActionAttack && d.attacker.WeaponSlot(0) < 0 ? 1 : 0;
    }
    // Surround levels are changed outside the result record, so calculations other than a real
    // battle leave them alone.
    if (realBattle_ == 1) UpdateSurroundLevels(d.attacker.tag, d.defender.tag);

    // The attack allows a support defender except in a Special battle; the support attack needs one selected.
    const bool support = BattleKindOf(d.kindWord) != kBattleKindSpecial;
    const bool supportAttack = d.selectedSupportAttacker >= 0 && d.selectedSupportAttacker < kBattleSupportSlots;
    // The support attack comes last in either order. With the defender first the steps run
    // counter, attack, support attack.
    const int32_t order[3] = {r.defenderFirst != 0 ? kStepCounter : kStepAttack,
                              r.defenderFirst != 0 ? kStepAttack : kStepCounter, kStepSupportAttack};
    for (const int32_t step : order) {
        if (step == kStepSupportAttack && !supportAttack) break;
        // Taken before the step runs, because RunStep advances exchangeCount and the stop flag
        // belongs to the entry just finished.
        const int32_t index = r.exchangeCount;
        RunStep(step, support);
        // Ends the sequence once the step's main opposing unit is destroyed. If a first-striking
        // defender destroys the attacker, neither the attack nor the support attack is run and the
        // battle has one exchange.
        if (r.infos[static_cast<size_t>(index)].stop != 0) break;
    }
    BuildParticipantList();
}

AttackRequest BattleCalc::NewRequest(int32_t stepKind, ExchangeInfo& info, bool reuseActor) {
    BattleResultRecord& r = *result_;
    AttackRequest request;
    // Takes the next free slots but does not advance exchangeCount; the caller does that after
    // resolving. There is no bounds check here, so the caller must keep the exchange count within
    // capacity.
    request.exchange = r.exchangeCount;
    request.stepKind = stepKind;
    request.info = &info;
    request.reuseActor = reuseActor ? 1 : 0;
    ExchangeEntry& entry = r.exchanges[static_cast<size_t>(r.exchangeCount)];
    if (reuseActor) {
        // Slot 0 was filled by the first step of the map weapon. The new entry gets no actor of
        // its own, which keeps the actor from being listed once per target.
        request.actor = &r.actors[0];
    } else {
        request.actor = &r.actors[static_cast<size_t>(r.actorCount++)];
        entry.actor = request.actor;
        entry.actorCount = 1;
    }
    request.target = &r.targets[static_cast<size_t>(r.targetCount++)];
    entry.target = request.target;
    entry.targetCount = 1;
    request.result = &r.results[static_cast<size_t>(r.resultCount++)];
    entry.result = request.result;
    entry.resultCount = 1;
    return request;
}

void BattleCalc::RunStep(int32_t stepKind, bool supportDefenceAllowed) {
    BattleResultRecord& r = *result_;
    const BattlePrepData& d = prep_->Data();
    ExchangeInfo& info = r.infos[static_cast<size_t>(r.exchangeCount)];
    info = ExchangeInfo{};
    if (stepKind == kStepCounter) {
        // Records whose destruction ends the sequence. In an attack it remains the defender even
        // when a support defender steps in as the target.
        info.mainOpposingUnit = d.attacker.Participant(0);
        info.member = 0;
    } else {
        info.mainOpposingUnit = d.defender.Participant(d.targetMember);
        info.member = d.targetMember;
    }
    AttackRequest request = NewRequest(stepKind, info, false);
    switch (stepKind) {
        case kStepAttack:
            request.actorSide = &d.attacker;
            request.actorMember = 0;
            if (supportDefenceAllowed && CheckSupportDefence(info)) {
                request.targetSide = &d.supportDefenders[d.selectedSupportDefender];
                // The support defender fights with its own member, while the covered side and
                // member are kept beside it because the hit chance is computed from them.
                request.targetMember = d.supportDefenderMembers[d.selectedSupportDefender];
                request.verdict = Verdict(request.exchange);
                request.coveredSide = &d.defender;
                request.coveredMember = d.targetMember;
            } else {
                request.targetSide = &d.defender;
                request.targetMember = d.targetMember;
            }
            break;
        case kStepCounter:
            request.actorSide = &d.defender;
            request.actorMember = d.targetMember;
            request.targetSide = &d.attacker;
            request.targetMember = 0;
            break;
        default:
            // The selected index is used without a check, since RunBattle leaves its loop before
            // this step when no valid support attacker is selected.
            request.actorSide = &d.supportAttackers[d.selectedSupportAttacker];
            request.actorMember = 0;
            request.targetSide = &d.defender;
            request.targetMember = d.targetMember;
            break;
    }
    ResolveAttack(request);
    // Counts the step even when the actor could not act, so an idle counter still fills an entry
    // and the later steps keep their place.
    ++r.exchangeCount;
}

bool BattleCalc::CheckSupportDefence(ExchangeInfo& info) const {
    info.substituted = 0;
    info.coveredRole = -1;
    info.coveredUnit = nullptr;
    info.coveredRobot = nullptr;
    info.coveredSquad = nullptr;
    info.coveredMember = -1;
    const BattlePrepData& d = prep_->Data();
    // In the first pass the order is not fixed yet, so the main attack always meets the defender
    // itself. Its outcome then decides whether the support defender is called in for the second
    // pass.
    if (result_->firstStrikeFixed == 0) return false;
    if (d.selectedSupportDefender < 0 || d.selectedSupportDefender >= kBattleSupportSlots) return false;
    const BattleSide& guard = d.supportDefenders[d.selectedSupportDefender];
    const RobotObject* robot = guard.Robot(d.supportDefenderMembers[d.selectedSupportDefender]);
    // The preparation data does not change during the battle, so a support defender destroyed in
    // an earlier exchange is found through the results so far.
    if (robot == nullptr || GetDestroyedStateBefore(robot, result_->exchangeCount) != 0) return false;
    info.substituted = 1;
    info.coveredRole = d.defender.kind;
    info.coveredUnit = d.defender.Participant(d.targetMember);
    info.coveredRobot = d.defender.Robot(d.targetMember);
    info.coveredSquad = d.defender.tag;
    info.coveredMember = static_cast<int16_t>(d.targetMember);
    return true;
}

void BattleCalc::CalculateMapWeaponBattle(const BattleOverrides* overrides, int32_t realBattle) {
    verdicts_.fill(kVerdictNone);
    BeginCalculation(overrides, realBattle);
    BattleResultRecord& r = *result_;
    const BattlePrepData& d = prep_->Data();
    // Has to follow BeginCalculation, which clears this flag. ResolveAttack reads it to skip the
    // ability check.
    r.mapWeaponBattle = 1;
    if (realBattle_ == 1) {
        const MapGrid& grid = GetMapGrid();
        UpdateSurroundLevelsForSide(d.attacker.tag, grid.width, grid.height);
    }
    ExchangeInfo& info = r.infos[kMapWeaponExchangeInfo];
    bool actorTaken = false;
    const int32_t targets = std::clamp(d.mapTargetCount, 0, kMapWeaponTargetMax);
    for (int32_t i = 0; i < targets && r.exchangeCount < kBattleExchangeCapacity; ++i) {
        // All targets share one info slot, reset for each. After the loop it describes the last
        // target, and a stop flag set for one target does not end the others.
        info = ExchangeInfo{};
        TagDun* squad = d.mapTargets[i].tag;
        if (squad != nullptr && squad->Unit() != nullptr) {
            // The side lives only for this pass of the loop. ResolveAttack must finish before it
            // goes out of scope, because the request merely points to it.
            BattleSide target;
            ClearSideRecord(target, kRoleDefender);
            FillSideRecord(target, squad);
            target.action = kActionNone;
            AttackRequest request = NewRequest(kStepAttack, info, actorTaken);
            request.actorSide = &d.attacker;
            request.actorMember = 0;
            request.targetSide = &target;
            request.targetMember = 0;
            ResolveAttack(request);
            actorTaken = true;
        }
        // A target without a unit still uses up an index, so exchange i belongs to map target i.
        // With targets A, empty and B, entry 0 holds A, entry 1 stays blank, and B in entry 2
        // reuses the actor that A's step filled.
        ++r.exchangeCount;
    }
    BuildParticipantList();
}

void BattleCalc::BuildParticipantList() {
    BattleResultRecord& r = *result_;
    auto add = [&r](TagDun* squad) {
        Coordinator* unit = squad != nullptr ? squad->Unit() : nullptr;
        // Squads without a unit and those beyond the capacity are dropped silently.
        if (unit == nullptr || r.participantCount >= kBattleParticipantCapacity) return;
        for (int32_t i = 0; i < r.participantCount; ++i) {
            // Compares the squad's unit, not the member that fought, so a squad that attacks, is
            // hit and counters appears once, at the place where it was first met.
            if (r.participants[static_cast<size_t>(i)].unit == unit) return;
        }
        r.participants[static_cast<size_t>(r.participantCount++)] = {unit, unit->robot, squad, 0};
    };
    for (int32_t i = 0; i < r.exchangeCount; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        for (int32_t k = 0; k < entry.actorCount; ++k) add(entry.actor[k].squad);
        for (int32_t k = 0; k < entry.targetCount; ++k) add(entry.target[k].squad);
    }
}

bool BattleCalc::MapWeaponHitsOtherGroup() const {
    const BattlePrepData& d = prep_->Data();
    // Reads the prepared target list and not the results, so it can be asked before a calculation.
    // Empty tags are skipped, and a list without targets gives false.
    for (int32_t i = 0; i < d.mapTargetCount && i < kMapWeaponTargetMax; ++i) {
        if (d.mapTargets[i].tag != nullptr && !AreTagsInSameSideGroup(d.attacker.tag, d.mapTargets[i].tag)) {
            return true;
        }
    }
    return false;
}
