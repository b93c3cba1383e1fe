// The battle BGM choice and the BGM unlocks a unit brings. The operations are built at the top of the house
// (app/flow/battle_bgm.cpp), where the battle preparation, the event layer's music and the BGM assignments meet;
// this header holds only what callers below need to name them. RequestBattleBgm itself is declared with the map's
// services (app/settings/map_services.h).
#pragma once
#include <cstdint>
#include <span>

struct RobotObject;

namespace vela::mt {
class Coordinator;
}

// One row of the fixed battle BGM assignment list (16 bytes as stored). Kinds: 0 a pilot, optionally with a weapon
// slot; 1 a pilot without weapon rows; 2 the side rule; 3 a pilot whose robot is present. -1 ends the list.
struct BattleBgmAssignment {
    int32_t kind;
    int32_t pilotId;
    int32_t weaponIndex;  // -1 any
    int32_t bgmId;
};
static_assert(sizeof(BattleBgmAssignment) == 16);

inline constexpr int32_t kBattleBgmRowPilot = 0;
inline constexpr int32_t kBattleBgmRowPilotOnly = 1;
inline constexpr int32_t kBattleBgmRowSideRule = 2;
inline constexpr int32_t kBattleBgmRowPilotWithRobot = 3;
inline constexpr int32_t kBattleBgmRowEnd = -1;

// The list the game ships: 26 rows and the end row.
std::span<const BattleBgmAssignment> GetBattleBgmAssignments();

// The BGM the assignment list or the event layer decides for a battle of `attacker` (weapon slot `attackerWeapon`,
// -1 none) against `other`; -1 when nothing decides. Walks `rows` up to its end row (the shipped list by default).
int32_t FindAssignedBattleBgm(const vela::mt::Coordinator* attacker, int32_t attackerWeapon,
                              const vela::mt::Coordinator* other, int32_t otherWeapon);
int32_t FindAssignedBattleBgm(const vela::mt::Coordinator* attacker, int32_t attackerWeapon,
                              const vela::mt::Coordinator* other, int32_t otherWeapon,
                              std::span<const BattleBgmAssignment> rows);

namespace battle_bgm {
// The BGM of weapon slot `weapon` of the unit's robot: the weapon's user music file (if any) becomes the pending
// choice and the slot's stored value is resolved, random choices drawn. -1 without robot, weapon table or weapon.
int32_t WeaponBgm(const vela::mt::Coordinator* unit, const RobotObject* robot, int32_t weapon);
}  // namespace battle_bgm

// Writes the ids of the BGM table rows that selection kind `kind` lists (0 the normal list, 1 every row, 2 the rows
// flagged for kind 2) and that are unlocked, then 0xFF; at most out.size() - 1 ids. The count written; nothing for
// an empty `out`.
int32_t CollectBgmIds(std::span<uint8_t> out, int32_t kind);

// Unlocks the BGM of the unit's robot when its encyclopedia entry is found, and the BGM (0..130) of every usable
// weapon in the robot's slots.
void UnlockUnitBgms(const vela::mt::Coordinator* unit);
