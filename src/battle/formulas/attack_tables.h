// The fixed tables of the attack formulas: terrain-rank and robot-class coefficients, the surround percent, the
// defensive skills and the barrier rows. Indexes that come from master data, saves or scripts are checked here: a
// value outside its table finds nothing (no barrier, no defensive skill).
#pragma once
#include <array>
#include <cstdint>

// Damage percent by the weapon's terrain rank 0..5; 0 outside.
inline constexpr std::array<int32_t, 6> kTerrainRankCoefficients = {110, 100, 80, 60, 0, 0};
constexpr int32_t TerrainRankCoefficient(int32_t rank) {
    return rank >= 0 && rank < static_cast<int32_t>(kTerrainRankCoefficients.size()) ? kTerrainRankCoefficients[rank]
                                                                                       : 0;
}

// Percent by the defender robot's class value, capped at 6 (class 0 is the smallest target).
inline constexpr std::array<int32_t, 7> kRobotClassCoefficients = {10, 80, 100, 120, 140, 160, 100};
constexpr int32_t RobotClassCoefficient(int32_t robotClass) {
    if (robotClass < 0) robotClass = 0;
    return kRobotClassCoefficients[robotClass > 6 ? 6 : robotClass];
}

// Damage percent by the defender squad's surround level (its low two bits).
inline constexpr std::array<int32_t, 4> kSurroundPercents = {100, 105, 110, 115};
constexpr int32_t SurroundPercent(int32_t level) { return kSurroundPercents[level & 3]; }

struct DefensiveSkillRow {
    int32_t willNeeded;
    int32_t chance;   // percent
    int32_t skillId;  // 4: none
};
inline constexpr std::array<DefensiveSkillRow, 9> kDefensiveSkillRows = {{
    {0, 0, 4},
    {130, 30, 1},
    {100, 0, 4},
    {100, 0, 4},
    {100, 0, 4},
    {130, 40, 0},
    {100, 0, 4},
    {130, 50, 2},
    {130, 40, 3},
}};
// The row any unit can be granted by its effects.
inline constexpr int32_t kGrantedDefensiveSkillKind = 5;
// The defensive-skill kind of a robot's data byte 134 (bits 3-6).
constexpr int32_t DefensiveSkillKindOfByte(uint8_t byte134) { return (byte134 >> 3) & 0x0F; }
// The row of a kind; null outside 0..8.
constexpr const DefensiveSkillRow* FindDefensiveSkillRow(int32_t kind) {
    return kind >= 0 && kind < static_cast<int32_t>(kDefensiveSkillRows.size()) ? &kDefensiveSkillRows[kind] : nullptr;
}

// Barrier weapon conditions.
enum BarrierCondition : int32_t {
    kBarrierAnyWeapon = 0,
    kBarrierFlag40Weapons = 1,
    kBarrierFlag40Kind1Weapons = 2,
    kBarrierNonFlag40Weapons = 3,
    kBarrierVersusBarrierKindsA = 4,
    kBarrierVersusBarrierKindsB = 5,  // the one condition an unrestricted weapon does not pierce
    kBarrierAlternativeRule = 6,
};

struct BarrierTableRow {
    int32_t amount;
    int32_t alternativeAmount;
    int16_t enCost;
    int16_t willNeeded;  // 0: none
    int32_t mode;        // 1 subtracts the amount; any other value nullifies damage up to it
    int32_t condition;   // BarrierCondition
    int32_t bonusKind;   // 0 none, 1 by Will above 100, 2 by the protagonist setting
};
inline constexpr std::array<BarrierTableRow, 39> kBarrierRows = {{
    {0, 0, 0, 0, 0, 0, 0},
    {2000, 0, 10, 130, 0, 0, 0},
    {1500, 0, 10, 110, 1, 2, 0},
    {1500, 0, 10, 110, 1, 2, 0},
    {2000, 0, 5, 100, 1, 2, 0},
    {2000, 0, 5, 0, 0, 0, 0},
    {2000, 0, 15, 0, 1, 3, 0},
    {1500, 0, 15, 110, 1, 0, 0},
    {1500, 0, 15, 110, 1, 0, 0},
    {2500, 0, 10, 0, 0, 0, 0},
    {2500, 0, 10, 0, 0, 0, 0},
    {2000, 0, 10, 0, 0, 0, 0},
    {1000, 0, 5, 110, 1, 0, 0},
    {500, 0, 10, 100, 1, 0, 1},
    {2000, 0, 10, 100, 1, 0, 1},
    {4000, 0, 30, 110, 0, 0, 0},
    {1500, 0, 5, 110, 1, 0, 0},
    {1500, 0, 5, 105, 1, 0, 0},
    {2000, 0, 10, 0, 0, 0, 0},
    {3500, 0, 10, 0, 0, 0, 0},
    {3000, 0, 20, 100, 0, 4, 2},
    {3500, 0, 10, 100, 0, 5, 0},
    {1200, 0, 10, 0, 0, 0, 0},
    {1000, 0, 5, 0, 1, 0, 0},
    {1000, 0, 5, 0, 1, 0, 0},
    {1200, 0, 10, 0, 0, 0, 0},
    {1500, 0, 10, 110, 1, 2, 0},
    {1000, 0, 10, 110, 1, 0, 0},
    {3000, 0, 20, 130, 1, 0, 0},
    {10, 0, 5, 0, 1, 0, 0},
    {1500, 0, 15, 110, 1, 0, 0},
    {3000, 0, 20, 100, 0, 4, 2},
    {2000, 0, 10, 130, 0, 0, 0},
    {2500, 0, 10, 0, 0, 0, 0},
    {2500, 0, 10, 0, 0, 0, 0},
    {3000, 1000, 10, 0, 2, 6, 0},
    {3000, 1000, 10, 0, 2, 6, 0},
    {3000, 1000, 10, 0, 2, 6, 0},
    {1000, 0, 5, 0, 1, 2, 0},
}};
// A robot's own barrier row from its data byte 133 (low six bits).
constexpr int32_t OwnBarrierRowOfByte(uint8_t byte133) { return byte133 & 0x3F; }
// The row of a barrier number; null for 0 (none) and for numbers past the table (39..63 and any other).
constexpr const BarrierTableRow* FindBarrierTableRow(int32_t row) {
    return row > 0 && row < static_cast<int32_t>(kBarrierRows.size()) ? &kBarrierRows[row] : nullptr;
}
