// One attack step of the battle calculation: the actor and target records, the ability check, the costs, the hit
// roll, the status ailment, the damage, a Will collapse and the destruction.
#include <algorithm>

#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "battle/formulas/attack_damage.h"
#include "battle/formulas/attack_formulas.h"
#include "battle/formulas/attack_participant.h"
#include "battle/formulas/attack_rolls.h"
#include "battle/formulas/attack_values.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_phases.h"
#include "rules/status/ailments.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_values.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kKind2Weapon = 2;
constexpr int32_t kSpiritSpare = 20;           // the actor leaves its target alive
// Counted back from the HP the target still has: with 1800 left, the spared target takes 1790
// damage. With 7 left it takes 0 and keeps the 7, so a spared target can end below this value.
constexpr int32_t kSparedHp = 10;
constexpr int32_t kSkillAilmentResistance = 3;  // a pilot skill
constexpr int32_t kWillCollapseKind = 9;
// The collapse compares with a strict less-than, so a Will of exactly 80 after the change still
// holds and 79 collapses.
constexpr int32_t kWillCollapseFloor = 80;
constexpr uint8_t kKind2AilmentPilotKind = 3;  // the only pilot definition kind a kind-2 weapon's ailment reaches
// Robot ability bits of data bytes 104 (bits 3 and 4) and 107 (bit 7).
constexpr int kAbilityPilotAilmentGuard = 35;
constexpr int kAbilityAilmentImmune = 36;
constexpr int kAbilityPilotAilmentGuardB = 63;
// Kind-word flags of the attacker's member attacks.
constexpr uint32_t kKindFlagMember100 = 0x100;
constexpr uint32_t kKindFlagMember200 = 0x200;
// This and the constants after it are indexes into the words of one override row, not values held
// by those words.
constexpr int32_t kOverrideHit = 0;
constexpr int32_t kOverrideForcedAilment = 8;
constexpr int32_t kOverrideWord10 = 10;
constexpr int32_t kOverrideAilmentKind = 12;
constexpr int32_t kOverrideScriptedFlag = 13;

bool IsSupportDefenderRole(int32_t role) {
    return role == kRoleSupportDefenderOwn || role == kRoleSupportDefenderOther;
}

// The forced hit of override word 0: 1 sure (100), 2 unstoppable (400), 3 none.
bool ForcedHit(int32_t word, HitChancePair& pair) {
    // Fills both the value and the raw chance, because the roll reads the value while the damage
    // calculation receives the whole pair. Any other word leaves the pair untouched and returns
    // false, so the caller must then compute the chance itself.
    switch (word) {
        case 1: pair = {100, 100}; return true;
        case 2: pair = {400, 400}; return true;
        case 3: pair = {0, 0}; return true;
        default: return false;
    }
}

// The role bits of a step's result word.
uint32_t RoleBits(const BattleActor& actor, const BattleTarget& target, uint32_t kindWord) {
    // The member bits need a member other than 0. For the attacker, flag 0x100 is tested before
    // 0x200, so a kind word with both set yields only the 0x100 result. The support defender bits
    // depend on the target alone and are added whatever the actor's role.
    uint32_t bits = 0;
    const bool formation = BattleKindOf(kindWord) == kBattleKindFormation;
    switch (actor.role) {
        case kRoleSupportAttackerOther: bits |= kResultOtherSupportAttacker; break;
        case kRoleSupportAttackerOwn: bits |= kResultOwnSupportAttacker; break;
        case kRoleAttacker:
            if (actor.member != 0) {
                if ((kindWord & kKindFlagMember100) != 0) {
                    bits |= formation ? kResultAttackerMemberFormation : kResultAttackerMemberFlag100;
                } else if ((kindWord & kKindFlagMember200) != 0) {
                    bits |= kResultAttackerMemberFlag200;
                }
            }
            break;
        case kRoleDefender:
            if (actor.member != 0 && formation) bits |= kResultDefenderMemberFormation;
            break;
        default: break;
    }
    if (target.role == kRoleSupportDefenderOwn) bits |= kResultOwnSupportDefender;
    if (target.role == kRoleSupportDefenderOther) bits |= kResultOtherSupportDefender;
    return bits;
}

// The weapon's EN cost as the battle pays it: none for a kind-2 weapon.
int32_t BattleEnCost(Coordinator* unit, const WeaponRecord* weapon) {
    // A null unit or weapon also costs 0, so a combo partner whose slot was outside the weapon
    // table passes the EN comparison instead of being read through a null pointer.
    if (unit == nullptr || weapon == nullptr || GetWeaponKind(unit, weapon) == kKind2Weapon) return 0;
    return GetWeaponEnCostB(unit, weapon, kWeaponSourceAll);
}

// The side's member m as the actor or the target of a step.
void FillParticipant(BattleParticipant& participant, const BattleSide& side, int32_t m) {
    participant.role = side.kind;
    participant.action = side.action;
    participant.unit = side.Participant(m);
    participant.robot = side.Robot(m);
    participant.pilot = side.Pilot(m);
    participant.squad = side.tag;
    participant.member = static_cast<int16_t>(m);
}

}  // namespace

const BattleScriptOverride* BattleCalc::OverrideRow(const AttackRequest& request) const {
    // In the steps of a single-target battle this picks the attacked squad's member in both
    // directions: it is the actor in a counter and the target otherwise. The row is the step kind
    // plus that member, so member 2 reads two rows past the step's own base.
    int32_t member = request.stepKind == kStepCounter ? request.actorMember : request.targetMember;
    // A support defender has its own member number. The covered member is used instead, so the
    // script row stays the one meant for the original target.
    if (request.info != nullptr && request.info->substituted != 0) member = request.info->coveredMember;
    const int32_t row = request.stepKind + std::max(member, 0);
    // Null means no script row applies. The callers then read the words as 0 or skip the override,
    // so an out-of-range row behaves as if nothing were scripted.
    return row >= 0 && row < kOverrideRowCount ? &overrides_->rows[static_cast<size_t>(row)] : nullptr;
}

void BattleCalc::FillActor(AttackRequest& request) const {
    BattleActor& a = *request.actor;
    const BattleSide& side = *request.actorSide;
    const int32_t m = request.actorMember;
    // Starts from a fresh record, because the slot may hold the actor of an earlier calculation
    // and the partner loop below appends at partnerCount.
    a = BattleActor{};
    FillParticipant(a, side, m);
    a.weaponSlot = static_cast<int16_t>(side.WeaponSlot(m));
    a.weapon = side.Weapon(m);
    a.partnerEntry = m == 0 ? side.partnerEntry : nullptr;
    if (a.unit == nullptr || !IsComboWeapon(a.weapon)) return;
    // The partners the combination rows name, robots other than the actor's found on the map.
    const int32_t row = GetComboWeaponRow(Coordinator::GetRobotId(a.unit), a.weaponSlot);
    if (row < 0) return;
    ComboMemberRecord members[kComboMembersMax] = {};
    const int32_t count = ListComboMembersOnMap(row, members);
    for (int32_t i = 0; i < count && i < kComboMembersMax && a.partnerCount < kComboPartnerCapacity; ++i) {
        const ComboMemberRecord& member = members[i];
        // The combination also lists the actor's own robot, which must not be counted as a partner
        // of itself.
        if (member.status != 0 || member.unit == nullptr || member.robot == nullptr || member.robot == a.robot) {
            continue;
        }
        const int32_t index = IndexOfUnit(member.tag, member.unit);
        if (index < 0 || member.unit->pilot == nullptr) continue;
        // The slot is taken only after the skips above, so the partner entries stay dense and
        // partnerCount covers exactly the filled ones.
        ComboPartnerEntry& p = a.partners[static_cast<size_t>(a.partnerCount++)];
        p.unit = member.unit;
        p.robot = member.robot;
        p.pilot = member.unit->pilot;
        p.member = index;
        p.slot = member.slotNumber;
        const WeaponTable* table = member.unit->GetWeaponTable();
        // The table is indexed only after the slot passes this range check. A missing table or a
        // bad slot leaves both the weapon and the gauge entry null.
        const bool inTable = table != nullptr && p.slot >= 0 && p.slot < kWeaponSlotCount;
        p.weapon = inTable ? table->weapons[p.slot] : nullptr;
        p.partnerEntry = inTable ? table->gauges[p.slot] : nullptr;
    }
}

void BattleCalc::FillTarget(AttackRequest& request) const {
    BattleTarget& t = *request.target;
    const BattleSide& side = *request.targetSide;
    const int32_t m = request.targetMember;
    t = BattleTarget{};
    FillParticipant(t, side, m);
    // The row lookup reads the substitution stored in request.info, so the support defence
    // decision must be made before the target is filled.
    const BattleScriptOverride* row = OverrideRow(request);
    t.overrideWord10 = row != nullptr ? row->words[kOverrideWord10] : 0;
}

int32_t BattleCalc::CheckAttackPossible(AttackRequest& request, const BattleAilmentState& actorAilments) {
    BattleActor& a = *request.actor;
    // The checks run in a fixed order and the first that fails sets the reason. A stunned pilot
    // who also lacks EN is therefore reported as stunned.
    auto refuse = [&a](int32_t reason) {
        a.reason = reason;
        return 0;
    };
    if (a.action != kActionAttack) return refuse(a.action == kActionNone ? kCannotActNoWeapon : kCannotActChoseDefence);
    if (a.weaponSlot < 0 || a.weapon == nullptr || a.unit == nullptr) return refuse(kCannotActNoWeapon);
    // A scripted battle still needs an attack action, a unit and a weapon, but it ignores stun,
    // Will, EN and the combo partners.
    if (result_->scripted != 0) return 1;
    if ((actorAilments.levels & kAilmentStateStunned) != 0) return refuse(kCannotActStunned);
    if (GetEffectiveWill(a.pilot, &actorAilments.levels) < GetWeaponRequiredWill(a.unit, a.weapon)) {
        return refuse(kCannotActWill);
    }
    // An own-squad support attack needs the rules' permission; no rule refuses it here.
    const int32_t cost = BattleEnCost(a.unit, a.weapon);
    // The unit's stored EN is not reduced while a battle is calculated, so what the robot spent in
    // earlier exchanges is subtracted here. With 50 EN, 30 already used and a cost of 25, the 20
    // left is too little and the attack is refused. A free weapon skips the test.
    if (cost != 0 && int64_t{GetEn(a.unit)} - GetEnUsedBefore(a.robot, request.exchange) < cost) {
        return refuse(kCannotActNoEn);
    }
    for (int32_t i = 0; i < a.partnerCount && i < kComboPartnerCapacity; ++i) {
        const ComboPartnerEntry& p = a.partners[static_cast<size_t>(i)];
        const BattleAilmentState state = GetAilmentState(p.robot, request.exchange);
        const int32_t will = p.pilot != nullptr && p.pilot->data != nullptr ? p.pilot->data->will : 0;
        // A partner must not be destroyed or stunned by this exchange and must meet the EN and
        // Will demands of its own weapon. Its Will is the stored value plus the changes of earlier
        // exchanges, and counts as 0 before those changes when pilot data is missing.
        const bool able =
            GetDestroyedStateBefore(p.robot, request.exchange) == 0 &&
            int64_t{GetEn(p.unit)} - GetEnUsedBefore(p.robot, request.exchange) >= BattleEnCost(p.unit, p.weapon) &&
            (state.levels & kAilmentStateStunned) == 0 &&
            int64_t{will} + GetWillChangeBefore(p.pilot, request.exchange) >=
                GetWeaponRequiredWill(p.unit, p.weapon);
        // One unfit partner refuses the whole combo attack; it does not go ahead with fewer
        // partners.
        if (!able) return refuse(kCannotActPartner);
    }
    return 1;
}

uint32_t BattleCalc::ResolveAttack(AttackRequest& request) {
    request.kill[0] = request.kill[1] = 0;
    if (request.reuseActor == 0) FillActor(request);
    FillTarget(request);
    uint32_t& word = *request.result;
    word = 0;
    BattleActor& a = *request.actor;
    BattleTarget& t = *request.target;
    word |= RoleBits(a, t, prep_->Data().kindWord);

    const BattleAilmentState actorAilments = GetAilmentState(a.robot, request.exchange);
    const BattleAilmentState targetAilments = GetAilmentState(t.robot, request.exchange);
    // A map-weapon battle skips this block, so neither the ability check nor the missing-target
    // check is run for its steps.
    if (result_->mapWeaponBattle == 0) {
        const bool able = request.reuseActor != 0 ? a.reason == kCannotActNone
                                                  : CheckAttackPossible(request, actorAilments) != 0;
        // A missing target leaves nothing to attack.
        if (able && t.unit == nullptr) a.reason = kCannotActNoWeapon;
        // The role bits set above stay in the word beside the cannot-act bit, so a step that did
        // nothing still tells who would have acted.
        if (!able || t.unit == nullptr) {
            word |= kResultCannotAct;
            return word;
        }
    }
    const BattleScriptOverride* row = OverrideRow(request);
    if (row != nullptr && row->words[kOverrideScriptedFlag] == 1 && request.info != nullptr) {
        request.info->scriptedFlag = 1;
    }
    // A reused actor keeps the reason and cost written by the first step, so a map weapon that
    // strikes several targets records its EN cost once.
    if (request.reuseActor == 0) {
        a.reason = kCannotActNone;
        // The field is 16 bits wide, so the cost is clamped before the cast: 40000 would be stored
        // as 32767 instead of turning negative.
        a.enCost = static_cast<int16_t>(result_->scripted != 0 ? 0 : std::clamp(BattleEnCost(a.unit, a.weapon), 0, 32767));
        a.secondCost = 0;
    }
    return word |= ResolveHit(request, actorAilments, targetAilments);
}

uint32_t BattleCalc::ResolveHit(AttackRequest& request, const BattleAilmentState& actorAilments,
                                const BattleAilmentState& targetAilments) {
    // Works in a fixed order: chance, roll, defensive skill, ailment, damage, collapse,
    // destruction. The later steps change what earlier ones stored in the target record, so moving
    // one changes the result. A miss returns before any of that is written.
    BattleActor& a = *request.actor;
    BattleTarget& t = *request.target;
    const BattleSide& actorSide = *request.actorSide;
    const BattleSide& targetSide = *request.targetSide;
    const int32_t am = request.actorMember;
    const int32_t tm = request.targetMember;
    const BattleScriptOverride* row = OverrideRow(request);
    const auto word = [row](int32_t n) { return row != nullptr ? row->words[static_cast<size_t>(n)] : 0; };

    HitChancePair hit;
    if (!ForcedHit(word(kOverrideHit), hit)) {
        // When a support defender takes the blow, the chance is still computed against the unit it
        // covers. A verdict from the first pass then pins the outcome: a hit raises both numbers
        // to at least 100 and a miss sets them to 0. With no verdict the computed chance stands.
        if (IsSupportDefenderRole(t.role) && request.coveredSide != nullptr) {
            const BattleAilmentState covered =
                GetAilmentState(request.coveredSide->Robot(request.coveredMember), request.exchange);
            hit = actorSide.ComputeHitChance(am, *request.coveredSide, request.coveredMember, &actorAilments.levels,
                                             &covered.levels);
            if (request.verdict == kVerdictHit) {
                hit.value = std::max(hit.value, 100);
                hit.raw = std::max(hit.raw, 100);
            } else if (request.verdict == kVerdictMissed) {
                hit = {0, 0};
            }
        } else {
            hit = actorSide.ComputeHitChance(am, targetSide, tm, &actorAilments.levels, &targetAilments.levels);
        }
    }
    const AttackUnit actor = MemberOf(actorSide, am);
    const AttackUnit target = MemberOf(targetSide, tm);
    // The four adjustments all test this starting chance, not the running one. At 97 with an
    // active player on both sides, the actor's bonus gives 102 and the target's penalty still
    // applies, giving 97. From 100 up the target's terms no longer count, and at 0 the actor's
    // terms do not.
    const int32_t h = hit.value;
    int64_t chance = h;
    if (h > 0 && IsActivePlayer(actor)) chance += 5;
    if (h < 100 && IsActivePlayer(target)) chance = std::max<int64_t>(chance - 5, 0);
    if (h > 0) chance += PositiveSkillTerm(actor);
    if (h < 100) chance -= PositiveSkillTerm(target);
    // A roll equal to the chance misses: at 70, a roll of 69 hits and 70 does not. The skill term
    // may have pushed the chance below 0, which simply misses.
    if (RollPercent() >= chance) return kResultMissed;

    const uint32_t kind = BattleKindOf(prep_->Data().kindWord);
    AttackStep step;
    step.overrides = row;
    step.scripted = result_->scripted != 0;
    step.special = kind == kBattleKindSpecial;
    step.realBattle = realBattle_;
    // Carries the EN the target spent in earlier exchanges into the defensive skill roll and the
    // damage, since the unit's own EN has not been reduced yet.
    step.defenderEnUsed = GetEnUsedBefore(t.robot, request.exchange);
    int32_t skillId = -1;
    const bool negated = h > 0 && RollDefensiveSkill(step, actorSide, am, targetSide, tm, h, skillId,
                                                     &actorAilments.levels, &targetAilments.levels);
    uint32_t bits = kResultHit;

    // A forced ailment replaces the weapon's own effect, even when the forced kind is 0. It still
    // has to pass the reach and immunity tests below.
    int32_t ailment = word(kOverrideForcedAilment) == 1 ? word(kOverrideAilmentKind)
                                                          : GetWeaponSpecialEffect(a.unit, a.weapon);
    if (ailment != 0) {
        if (GetWeaponKind(a.unit, a.weapon) == kKind2Weapon) {
            const bool reachable = t.pilot != nullptr && t.pilot->definition != nullptr &&
                                   t.pilot->definition->kind == kKind2AilmentPilotKind;
            // An unreachable target drops the ailment without setting a nullified or resisted bit.
            if (!reachable) ailment = 0;
        } else {
            const RobotData* data = t.robot != nullptr ? t.robot->data : nullptr;
            const auto ability = [data](int bit) { return data != nullptr && data->abilityBits.Test(bit); };
            // Full immunity is tested before resistance and covers any ailment kind, while
            // resistance covers pilot-side ailments only. A target with both therefore reports
            // nullified, never resisted.
            if (ability(kAbilityAilmentImmune) || HasPartAilmentImmunity(t.unit)) {
                bits |= kResultAilmentNullified;
                ailment = 0;
            } else if (IsPilotSideAilment(ailment) != 0 &&
                       (ability(kAbilityPilotAilmentGuard) || PilotHasSkill(t.pilot, kSkillAilmentResistance) != 0 ||
                        ability(kAbilityPilotAilmentGuardB) || HasPartPilotAilmentResistance(t.unit))) {
                bits |= kResultAilmentResisted;
                ailment = 0;
            }
        }
    }
    t.ailment = ailment;

    const DamageRecord damage =
        ComputeDamage(step, actorSide, am, targetSide, tm, hit, negated ? kDefensiveSkillNegated : 0, skillId,
                      &actorAilments.levels, &targetAilments.levels);
    t.damage = damage.damage;
    t.defensiveSkill = static_cast<int16_t>(damage.skillId);
    t.barrierRow = damage.barrierRow;
    t.barrierEn = static_cast<int16_t>(std::clamp(damage.barrierEn, 0, 32767));
    bits |= damage.bits;
    const bool landed = (bits & kResultNegatedBits) == 0;
    if (!landed) {
        // An attack that was negated after the hit roll brings no ailment, so the resisted and
        // nullified marks set above are withdrawn too; otherwise the result would report a defence
        // against something that never arrived.
        t.ailment = 0;
        bits &= ~(kResultAilmentResisted | kResultAilmentNullified);
    }

    auto destroy = [&](uint16_t outcome) {
        // The first kill flag is set for any destroyed target, the second only for the main
        // attacker or defender. The stop flag needs the step's main opposing unit, so losing a
        // support defender does not end the exchange sequence.
        t.outcome = static_cast<uint16_t>(t.outcome | outcome);
        request.kill[0] = 1;
        if (t.role == kRoleAttacker || t.role == kRoleDefender) request.kill[1] = 1;
        if (request.info != nullptr && request.info->mainOpposingUnit == t.unit) request.info->stop = 1;
    };
    if (landed && t.ailment == kWillCollapseKind) {
        const int32_t will = t.pilot != nullptr && t.pilot->data != nullptr ? t.pilot->data->will : 0;
        const int64_t after = int64_t{will} + GetWillChangeBefore(t.pilot, request.exchange) +
                              GetAilmentRow(kWillCollapseKind).columns[kAilmentWill];
        if (after < kWillCollapseFloor) {
            // The real damage is kept aside before it is replaced with the full maximum HP. The
            // return below also skips the sparing rule, so a collapse cannot be softened by the
            // spirit.
            t.damageBeforeWithdrawal = t.damage;
            t.damage = GetMaxHp(t.unit);
            destroy(kOutcomeDestroyed | kOutcomeWithdrawn);
            return bits;
        }
    }
    const int32_t remaining = ClampToInt32(
        std::min<int64_t>(GetMaxHp(t.unit), int64_t{GetHp(t.unit)} - GetDamageBefore(t.robot, request.exchange)));
    // The HP left is the stored HP minus earlier damage, capped at the maximum. With 3000 HP and
    // 1200 taken before, 1800 is left, and damage of exactly 1800 already destroys.
    if (t.damage >= remaining) {
        // Sparing is refused in scripted battles and to a support attacker of another squad. The
        // actor's stat 4 must be strictly higher than the target's; a tie destroys the target.
        const bool spare = result_->scripted == 0 && TestSpiritFlag(CrewSpiritWord(actor), kSpiritSpare) &&
                           a.role != kRoleSupportAttackerOther &&
                           PilotStat(actor, 4, &actorAilments.levels) > PilotStat(target, 4, &targetAilments.levels);
        if (spare) {
            t.damage = std::max(remaining - kSparedHp, 0);
        } else {
            // No rule lets a linked unit take a destroyed unit's place here (outcome bit 1 stays clear).
            destroy(kOutcomeDestroyed);
        }
    }
    return bits;
}
