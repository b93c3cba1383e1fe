/*
 * Holds the arithmetic behind the attack rolls and the barrier choice, working on plain values and
 * table rows so that callers gather the unit data first. ChooseBarrier runs BarrierRemainingDamage
 * on each listed candidate, which in turn adds BarrierWillBonus to the row's amount.
 * BarrierConditionHolds is a separate filter that the caller must apply before building the
 * candidates. Only RollPercent touches shared state, the game's random generator.
 */
#include "battle/formulas/attack_formulas.h"

#include <cstdlib>
#include <limits>

#include "battle/formulas/attack_tables.h"
#include "platform/os/random.h"

int32_t ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Callers succeed when the roll is below their chance, so 100 always succeeds and 0 never does.
int32_t RollPercent() { return plat::os::GameRandom().Next() % 100; }

// With a coefficient of 120 a surplus of 50 becomes 60 and a deficit of -60 becomes -50, so a
// higher coefficient helps the attacker both ways. The coefficient must not be 0.
int32_t ScaleHitByRobotClass(int32_t surplus, int32_t robotClass) {
    const int64_t c = RobotClassCoefficient(robotClass);
    return surplus < 0 ? ClampToInt32(int64_t{surplus} * 100 / c) : ClampToInt32(int64_t{surplus} * c / 100);
}

int32_t DistanceHitTerm(int32_t dx, int32_t dy) {
    // Turns negative beyond 5 steps: dx 1 and dy 2 give 6, a distance of 7 gives -6.
    return ClampToInt32((5 - std::llabs(dx) - std::llabs(dy)) * 3);
}

int32_t BarrierWillBonus(int32_t bonusKind, int32_t will, int32_t heroSetting) {
    // Whole tens only: Will 137 gives 37 / 10 = 3, so 300.
    if (bonusKind == 1) return will > 100 ? ClampToInt32((int64_t{will} - 100) / 10 * 100) : 0;
    if (bonusKind != 2) return 0;
    // Protagonist setting thresholds, highest first: at or above the first value, the second.
    struct Step {
        int32_t atLeast;
        int32_t bonus;
    };
    static constexpr Step kSteps[] = {{96, 1000}, {91, 900}, {86, 800}, {81, 700}, {76, 600},
                                      {71, 500},  {66, 400}, {61, 300}, {56, 200}, {51, 100}};
    // The first match wins, so the table must stay in descending order. A setting of 73 gives 500;
    // 50 or less, including -1, gives nothing.
    for (const Step& step : kSteps) {
        if (heroSetting >= step.atLeast) return step.bonus;
    }
    return 0;
}

bool BarrierConditionHolds(int32_t row, const BarrierAttack& attack) {
    const BarrierTableRow* r = FindBarrierTableRow(row);
    if (r == nullptr) return false;
    switch (r->condition) {
        case kBarrierFlag40Weapons: return attack.weaponFlag40;
        case kBarrierFlag40Kind1Weapons: return attack.weaponFlag40 && attack.weaponKind == 1;
        case kBarrierNonFlag40Weapons: return !attack.weaponFlag40;
        default: return true;
    }
}

int32_t BarrierRemainingDamage(const BarrierCandidate& candidate, const BarrierAttack& attack, int32_t incoming,
                               int32_t will, int32_t heroSetting) {
    const BarrierTableRow* r = FindBarrierTableRow(candidate.row);
    if (r == nullptr) return incoming;
    int64_t amount = r->amount;
    bool subtracts = r->mode == 1;
    // Under this rule the row's mode is ignored: ordinary weapons have the alternative amount
    // subtracted, while flag 2000 weapons and flag 40 weapons of kind 1 meet the normal amount as
    // a threshold.
    if (r->condition == kBarrierAlternativeRule && !attack.weaponFlag2000 &&
        !(attack.weaponFlag40 && attack.weaponKind == 1)) {
        amount = r->alternativeAmount;
        subtracts = true;
    } else if (r->condition == kBarrierAlternativeRule) {
        subtracts = false;
    }
    int32_t w = ClampToInt32(amount + BarrierWillBonus(r->bonusKind, will, heroSetting) + candidate.bonus);
    if ((r->condition == kBarrierVersusBarrierKindsA || r->condition == kBarrierVersusBarrierKindsB) &&
        (attack.attackerOwnBarrier == 20 || attack.attackerOwnBarrier == 21 || attack.attackerOwnBarrier == 31) &&
        attack.weaponKind == 0) {
        w = 0;
    }
    int32_t remaining = 0;
    // Damage up to w is stopped entirely. With w = 1000, a hit of 2500 leaves 1500 if the row
    // subtracts, but all 2500 if it is a threshold.
    if (w < incoming) remaining = subtracts ? ClampToInt32(int64_t{incoming} - w) : incoming;
    if (attack.unrestricted && r->condition != kBarrierVersusBarrierKindsB) remaining = incoming;
    return remaining;
}

BarrierOutcome ChooseBarrier(std::span<const BarrierCandidate> candidates, const BarrierAttack& attack,
                             int32_t incoming, int32_t will, int32_t heroSetting) {
    BarrierOutcome best{0, 0, incoming, 0};
    bool found = false;
    for (const BarrierCandidate& candidate : candidates) {
        if (FindBarrierTableRow(candidate.row) == nullptr) continue;
        const int32_t remaining = BarrierRemainingDamage(candidate, attack, incoming, will, heroSetting);
        // The found test lets the first valid row replace the empty default even when it stops
        // nothing; that row still brings its cost and the reduced bit.
        if (found && (remaining > best.remaining || (remaining == best.remaining && candidate.cost >= best.cost))) {
            continue;
        }
        best = {candidate.row, candidate.cost, remaining, remaining != 0 ? kBarrierBitReduced : kBarrierBitNullified};
        found = true;
    }
    return best;
}

DefensiveSkillChoice ChooseDefensiveSkill(int32_t ownKind, int32_t will, int32_t effectWillNeed, bool granted) {
    DefensiveSkillChoice choice;
    const DefensiveSkillRow* own = ownKind != 0 ? FindDefensiveSkillRow(ownKind) : nullptr;
    if (own != nullptr) {
        // The effect can only lower the need: for a row needing 130, an effect value of 110 gives
        // 110, while 140 or 0 leaves 130.
        const int32_t need = effectWillNeed != 0 && effectWillNeed < own->willNeeded ? effectWillNeed : own->willNeeded;
        if (will >= need) choice = {true, own->chance, own->skillId};
    }
    if (granted) {
        const DefensiveSkillRow& row = kDefensiveSkillRows[kGrantedDefensiveSkillKind];
        // The granted row has no Will test, and on equal chances the robot's own skill is kept.
        if (!choice.applies || row.chance > choice.chance) choice = {true, row.chance, row.skillId};
    }
    return choice;
}
