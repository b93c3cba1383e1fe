/*
 * Looks up the robot, pilot and weapon of a battle side's participants and works out the hit
 * chance of one member against a member of the other side. Two spirits can settle the chance at
 * once. Otherwise accuracy less evasion is scaled by the defender's robot class, adjusted for
 * distance, and then given flat bonuses and halvings. Sums are formed in 64 bits and clamped to 32
 * at the main steps.
 */
#include "rules/providers/battle_side.h"

#include "battle/formulas/attack_formulas.h"
#include "battle/formulas/attack_participant.h"
#include "battle/formulas/attack_values.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_params.h"
#include "rules/robots/robot_values.h"
#include "rules/squad_queries.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/squads/terrain_tables.h"
#include "rules/weapons/weapon_values.h"

namespace {
// Guards the weapon arrays: an index outside them gives a null weapon or slot -1.
bool IsParticipantIndex(int32_t n) { return n >= 0 && n < kBattleParticipantCount; }

// The spirit effects the hit chance reads.
constexpr int32_t kSpiritNoHit = 3;       // on the defender's crew: the chance is 0
constexpr int32_t kSpiritSureHit = 7;     // on the attacker's crew: the chance is 400
constexpr int32_t kSpiritFocus = 6;       // +30 on the attacker, -30 on the defender
constexpr int32_t kSpiritHalfBaseHit = 24;  // on the attacker squad's crew

// Accuracy or evasion of one participant: the adaptation-scaled stat sum plus the flat terms.
int32_t AdaptedTerm(const AttackUnit& who, int64_t statSum) {
    // The terrain factor is a percentage: a factor of 110 turns a stat sum of 200 into 220.
    return ClampToInt32(MulWide(GetTerrainFactor(who.tag, who.unit), statSum) / 100);
}

// The cell's evasion term of the defender: the terrain row's fourth byte (doubled with skill 20) where it counts.
int32_t TerrainEvasion(const AttackUnit& d) {
    if (!OnTerrainThatCounts(d)) return 0;
    const int32_t r = GetTagCellTerrainEffects(d.tag).battleB;
    // A row value of 15 counts as 30 with the skill.
    return SkillLevel(d, 20) != 0 ? 2 * r : r;
}
}  // namespace

RobotObject* BattleSide::Robot(int32_t n) const {
    const vela::mt::Coordinator* unit = Participant(n);
    return unit != nullptr ? unit->robot : nullptr;
}

PilotObject* BattleSide::Pilot(int32_t n) const {
    const vela::mt::Coordinator* unit = Participant(n);
    return unit != nullptr ? unit->pilot : nullptr;
}

const WeaponRecord* BattleSide::Weapon(int32_t n) const { return IsParticipantIndex(n) ? weapons[n] : nullptr; }

int32_t BattleSide::WeaponSlot(int32_t n) const { return IsParticipantIndex(n) ? weaponIndex[n] : -1; }

HitChancePair BattleSide::ComputeHitChance(int32_t member, const BattleSide& defender, int32_t defenderMember,
                                           const uint32_t* attackerAilments,
                                           const uint32_t* defenderAilments) const {
    const AttackUnit a = MemberOf(*this, member);
    const AttackUnit d = MemberOf(defender, defenderMember);
    if (a.unit == nullptr || d.unit == nullptr) return {};
    const uint32_t aSpirits = CrewSpiritWord(a);
    const uint32_t dSpirits = CrewSpiritWord(d);
    if (TestSpiritFlag(dSpirits, kSpiritNoHit)) return {0, 0};
    // Tested second, so the defender's spirit wins when both are active.
    if (TestSpiritFlag(aSpirits, kSpiritSureHit)) return {400, 400};

    const BattleContexts contexts = GetBattleContexts(*this, member, defender, defenderMember);
    const UnitEffectParams* ac = contexts.attacker;
    const UnitEffectParams* dc = contexts.defender;
    vela::mt::Coordinator* aUnit = a.unit;
    // Only the unit and pilot stats are scaled by terrain; the weapon's hit value and the other
    // bonuses are added in full.
    const int64_t accuracy =
        int64_t{ac != nullptr ? ac->GetAccuracyBonus() : 0} + HeroBonus(a) +
        AdaptedTerm(a, int64_t{GetCombatStat3(aUnit, attackerAilments)} + PilotStat(a, 6, attackerAilments)) +
        GetWeaponHit(aUnit, Weapon(member), kWeaponSourceAll) + GetRelatedSquadHitBonus(a.tag);
    const int64_t evasion =
        int64_t{dc != nullptr ? dc->GetEvasionBonus() : 0} + HeroBonus(d) +
        AdaptedTerm(d, int64_t{GetCombatStat2(d.unit, defenderAilments)} + PilotStat(d, 5, defenderAilments));
    const int32_t surplus = ClampToInt32(accuracy - evasion);
    int32_t h = ScaleHitByRobotClass(surplus, RobotClass(d));
    int32_t dx = 0;
    int32_t dy = 0;
    if (a.tag != nullptr && d.tag != nullptr) {
        // With a squad missing, the distance term is taken for the offset 0, 0.
        dx = a.tag->State().x - d.tag->State().x;
        dy = a.tag->State().y - d.tag->State().y;
    }
    h = ClampToInt32(int64_t{h} + DistanceHitTerm(dx, dy));
    // A negative surplus is doubled rather than halved, so the effect lowers the chance either
    // way: 30 becomes 15 and -20 becomes -40.
    if (SquadCrewHasSpirit(a, kSpiritHalfBaseHit)) h = h < 0 ? ClampToInt32(int64_t{h} * 2) : h / 2;
    // Added after the halving, so each debuff level of the defender is worth a full 5 points.
    h = ClampToInt32(int64_t{h} + int64_t{5} * GetDebuffLevel(d.tag));

    const int64_t plus = int64_t{kind == 1 ? 20 : 0} + (TestSpiritFlag(aSpirits, kSpiritFocus) ? 30 : 0) +
                         (ac != nullptr ? ac->GetHitChanceBonus() : 0) +
                         MulWide(10, GetAdjacencyLinkCount(a.tag));
    const int64_t minus = int64_t{TestSpiritFlag(dSpirits, kSpiritFocus) ? 30 : 0} +
                          (dc != nullptr ? dc->GetEvadeChanceBonus() : 0) +
                          MulWide(10, GetAdjacencyLinkCount(d.tag)) + TerrainEvasion(d);
    const bool halveHit = ac != nullptr && ac->GetHitHalving() != 0;
    // The pair starts as (max(H, 0), H); both take the same terms.
    HitChancePair pair{ClampToInt32(int64_t{h > 0 ? h : 0} - minus + plus), ClampToInt32(int64_t{h} - minus + plus)};
    // The flat terms can separate the two: with h at -30 and 50 points of bonus, value is 50 and
    // raw is 20.
    for (int32_t* value : {&pair.value, &pair.raw}) {
        // The halvings add up and round toward zero: 91 becomes 45 and then 22.
        if (defender.action == 2) *value /= 2;
        if (halveHit) *value /= 2;
    }
    // Only value is floored; raw may stay negative, and neither is capped at 100 here.
    if (pair.value < 0) pair.value = 0;
    return pair;
}
