// The weapon selection's open record (task kind 10): the unit's weapon list, from which an attack starts, or a
// counter, support or combination weapon is chosen.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

inline constexpr int kBattleWeaponSelectTask = 10;

// Modes: 0 attack from the unit command, 1 counter, 2 support from another squad, 3 support from the attacker's own
// squad, 4 combination member, 5 combination attack.
enum BattleWeaponSelectMode : int32_t {
    kWeaponSelectAttack = 0,
    kWeaponSelectCounter = 1,
    kWeaponSelectSupportOther = 2,
    kWeaponSelectSupportOwn = 3,
    kWeaponSelectCombinationMember = 4,
    kWeaponSelectCombination = 5,
};

struct BattleWeaponSelectParams {
    vela::mt::Coordinator* opponent = nullptr;
    int32_t mode = kWeaponSelectAttack;
    int32_t startSlot = -1;
    int32_t extra = -1;  // the attacker's current weapon slot in mode 3
};
