/*
 * Gathers what the formulas read of one participant and answers for missing records, so the
 * formulas can add the terms without testing pointers. UnitOf and MemberOf build an AttackUnit of
 * borrowed pointers, and the small readers below take their values from it. MulWide and
 * ApplyPercent are the shared arithmetic: the product saturates at 64 bits, then the quotient is
 * clamped to 32.
 */
#include "battle/formulas/attack_participant.h"

#include <algorithm>
#include <limits>

#include "battle/formulas/attack_formulas.h"
#include "battle/formulas/attack_tables.h"
#include "battle/formulas/attack_values.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_stats.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/squad_queries.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/squads/squad_tension.h"
#include "rules/status/protagonist_values.h"
#include "rules/unit_rule_values.h"

namespace {
// Robot ability bits of data byte 102 bit 7 and byte 105 bit 6.
constexpr int kShieldBit = 23;
// Ability bits count from data byte 100: (102 - 100) * 8 + 7 = 23 and (105 - 100) * 8 + 6 = 46.
constexpr int kTenthDamageBit = 46;
}  // namespace

AttackUnit UnitOf(rask::mt::TagDun* tag, vela::mt::Coordinator* unit) {
    // The squad is kept without a unit, so the readers that go by the tag still work.
    if (unit == nullptr) return AttackUnit{tag, nullptr, nullptr, nullptr};
    return AttackUnit{tag, unit, unit->robot, unit->pilot};
}

AttackUnit MemberOf(const BattleSide& side, int32_t member) { return UnitOf(side.tag, side.Participant(member)); }

int64_t MulWide(int64_t a, int64_t b) {
    int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    // On overflow the sign of the true product picks the limit. Neither factor can be 0 here, so
    // comparing signs is enough.
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

// Truncates toward zero on each call, so chained percentages depend on their order: 15 at 50
// percent is 7, not 8.
int32_t ApplyPercent(int32_t value, int64_t percent) { return ClampToInt32(MulWide(value, percent) / 100); }

int32_t ApplyDamageSpirits(int32_t damage, uint32_t attackerSpirits) {
    // Spirit 2 is tested first and the two do not stack: 1000 becomes 2200 with it, and 2000 with
    // spirit 1 alone.
    if (TestSpiritFlag(attackerSpirits, 2)) return ClampToInt32(int64_t{damage} * 2 + damage / 5);
    if (TestSpiritFlag(attackerSpirits, 1)) return ClampToInt32(int64_t{damage} * 2);
    return damage;
}

int32_t PilotStat(const AttackUnit& who, int32_t n, const uint32_t* ailments) {
    return who.pilot != nullptr ? GetPilotStat(who.pilot, n, ailments) : 0;
}
int32_t EffectiveWill(const AttackUnit& who, const uint32_t* ailments) {
    return who.pilot != nullptr ? GetEffectiveWill(who.pilot, ailments) : 0;
}
// A setting below 20 makes a negative tier; the attack terms never take less than nothing from it.
int32_t HeroBonus(const AttackUnit& who) { return std::max(GetProtagonistValueTier(who.pilot), 0); }
int32_t HeroSetting(const AttackUnit& who) { return GetPilotProtagonistValue(who.pilot); }
int32_t SkillLevel(const AttackUnit& who, int32_t skill) { return PilotHasSkill(who.pilot, skill); }
int32_t RobotClass(const AttackUnit& who) {
    return who.robot != nullptr ? GetRobotDefinitionByte85(who.robot) : 0;
}
uint32_t CrewSpiritWord(const AttackUnit& who) { return GetCrewSpiritFlags(who.unit); }
bool SquadCrewHasSpirit(const AttackUnit& who, int32_t index) {
    // Asks about the unit the squad's tag returns, not the participant's own unit, so it can
    // differ from CrewSpiritWord for another member.
    return who.tag != nullptr && HasCrewSpiritEffect(who.tag->Unit(), index);
}
bool OnTerrainThatCounts(const AttackUnit& who) {
    return GetTagCellTerrainValue(who.tag) == 2 || (who.tag != nullptr && who.tag->State().layer != 0);
}
bool SquadRuntimeFlag(const AttackUnit& who, int32_t bit) { return IsTagExActionActive(who.tag, bit); }
bool IsActivePlayer(const AttackUnit& who) { return IsActivePlayerTag(who.tag); }
int32_t PositiveSkillTerm(const AttackUnit& who) {
    const int32_t term = who.unit != nullptr ? GetPartSkillTerm(who.unit) : 0;
    // The rolls add one side's term and subtract the other's; dropping negative values keeps a
    // poor term from helping the opponent.
    return term > 0 ? term : 0;
}
bool BearsShield(const AttackUnit& who) {
    // The data pointer is tested as well as the robot, since a robot may have no data record; it
    // then counts as having no shield. The readers below follow the same rule, with 0 as the
    // neutral row or kind.
    return who.robot != nullptr && who.robot->data != nullptr && who.robot->data->abilityBits.Test(kShieldBit);
}
bool TakesTenthDamage(const AttackUnit& who) {
    return who.robot != nullptr && who.robot->data != nullptr && who.robot->data->abilityBits.Test(kTenthDamageBit);
}
int32_t OwnBarrierRow(const AttackUnit& who) {
    return who.robot != nullptr && who.robot->data != nullptr ? OwnBarrierRowOfByte(who.robot->data->kindSummary)
                                                               : 0;
}
int32_t DefensiveSkillKind(const AttackUnit& who) {
    return who.robot != nullptr && who.robot->data != nullptr
               ? DefensiveSkillKindOfByte(who.robot->data->subKindSummary)
               : 0;
}

BattleContexts GetBattleContexts(const BattleSide& attacker, int32_t am, const BattleSide& defender, int32_t dm) {
    BattleContexts contexts;
    // One call fills both contexts, because each is looked up with the opposing participant known.
    GetBattleEffectParamsPair(&attacker, am, &defender, dm, contexts.attacker, contexts.defender);
    return contexts;
}
