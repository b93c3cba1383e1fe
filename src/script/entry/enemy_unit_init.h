// The initialisation of a unit made for an enemy placement: the robot rebuilt at its levels, the pilot at its level
// with its kill bonus.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// Flag word of the initialisation: 1 always; 0x400 the difficulty is not hard (the upgrade level applies to the
// third upgrade kind only); 0x10 the linked form (the two refreshes after the rebuild are left to the link).
inline constexpr uint32_t kEnemyInitBase = 0x1;
inline constexpr uint32_t kEnemyInitLinked = 0x10;
inline constexpr uint32_t kEnemyInitNotHard = 0x400;

struct EnemyUnitInit {
    int32_t upgradeLevel = 0;
    int32_t robotLevel = 0;  // the weapon upgrade level
    int32_t pilotLevel = 0;  // experience (level - 1) x 500, at most 49000
    int32_t killBonus = 0;
    uint32_t flags = kEnemyInitBase;
};

// Raises the one-shot marker that makes the next initialisation take the linked form.
void SetGameModeLinkedMarker();
void InitEnemyUnit(const EnemyUnitInit& init, vela::mt::Coordinator* unit);
