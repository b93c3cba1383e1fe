// The custom bonus of a robot (the kind in the low nibble of its fourth upgrade byte, 0 none, 1..10): a terrain
// made free, an extra move, a cheaper cost, a longer range; and its name and description texts.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "rules/effects/effect_records.h"

inline constexpr int32_t kCustomBonusKindCount = 11;

// The robot's kind; 0 without a robot record.
int32_t GetCustomBonusKind(const RobotObject* robot);
// The text-key set of a kind (key 0 the name, key 1 the description); kinds above 10 read as 10.
const TextKeyBlock& GetCustomBonusKeys(int32_t kind);
// The name text of a kind (the key itself when the scene text table lacks it); a shared buffer.
const char* GetCustomBonusNameText(int32_t kind);
// Name and description texts of the robot's kind; 10 without a robot or for kinds above 10. Shared buffers.
const char* GetUnitCustomBonusNameText(const RobotObject* robot);
const char* GetUnitCustomBonusDescText(const RobotObject* robot);
// 50 when the unit's robot has kind 7, else 100.
int32_t GetCustomBonusPercent7(const vela::mt::Coordinator* unit);
// 1 (one extra movement) for kind 5, else 0.
int32_t GetCustomBonusMove5(const RobotObject* robot);
// 0 for the terrain that kinds 1..4 make free (terrain kind - 1), else -1.
int32_t GetCustomBonusTerrain(const RobotObject* robot, int32_t terrain);
// The four terrain ranks the bonus sets: all -1, the free terrain 0.
void GetCustomBonusTerrainRanks(const RobotObject* robot, int16_t (&out)[4]);
// Kind 6 and no weapon, or a weapon that is not a map weapon and reaches beyond 1 (by its range or a bonus).
bool HasCustomBonusRange6(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
