#include "rules/status/will_systems.h"

#include <span>

#include "rules/robots/robot_ability_bits.h"
#include "rules/robots/robot_values.h"

namespace {

// The system of ability bits {a, b}: 0 none, 1 variant A, 2 variant B (bit b set).
int32_t WillSystemVariant(const RobotObject* robot, const PilotObject* pilot, int32_t bitA, int32_t bitB) {
    if (robot == nullptr || robot->data == nullptr) return 0;
    const RobotAbilityBits& bits = robot->data->abilityBits;
    const bool hasA = bits.Test(bitA) && IsRobotAbilityPositionUsable(robot, pilot, bitA);
    const bool hasB = bits.Test(bitB) && IsRobotAbilityPositionUsable(robot, pilot, bitB);
    if (!hasA && !hasB) return 0;
    return bits.Test(bitB) ? 2 : 1;
}

void WillSystemBonusOf(const vela::mt::Coordinator* unit, std::span<const WillSystemBand> table, int32_t bitA,
                       int32_t bitB, WillSystemBonus& out) {
    out = kNoWillSystem;
    if (unit == nullptr || unit->robot == nullptr || unit->pilot == nullptr || unit->pilot->data == nullptr) return;
    const int32_t variant = WillSystemVariant(unit->robot, unit->pilot, bitA, bitB);
    if (variant == 0) return;
    const int32_t will = unit->pilot->data->will;
    for (const WillSystemBand& band : table) {
        if (will < band.minWill) continue;
        out = variant == 2 ? band.variantB : band.variantA;
        return;
    }
}

}  // namespace

bool HasWillSystem1(const RobotObject* robot, const PilotObject* pilot) {
    return WillSystemVariant(robot, pilot, 42, 43) != 0;
}

bool HasWillSystem2(const RobotObject* robot, const PilotObject* pilot) {
    return WillSystemVariant(robot, pilot, 44, 45) != 0;
}

void GetWillSystem1Bonus(const vela::mt::Coordinator* unit, WillSystemBonus& out) {
    WillSystemBonusOf(unit, WillSystem1Table, 42, 43, out);
}

void GetWillSystem2Bonus(const vela::mt::Coordinator* unit, WillSystemBonus& out) {
    WillSystemBonusOf(unit, WillSystem2Table, 44, 45, out);
}
