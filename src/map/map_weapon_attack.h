// The map-weapon attack record and its sequence, as the computer turns fill and the map sequence runs them.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct TagMapState;
struct WeaponTable;
struct WeaponRecord;

struct MapWeaponAttack {
    int16_t targetX = 0;
    int16_t targetY = 0;
    rask::mt::TagDun* attackerTag = nullptr;
    vela::mt::Coordinator* attackerUnit = nullptr;
    TagMapState* attackerState = nullptr;
    WeaponTable* weaponTable = nullptr;
    const WeaponRecord* weapon = nullptr;
    uint8_t kind = 0;  // the weapon's map-weapon kind; 0: no map-weapon attack
    int32_t weaponSlot = -1;
    int16_t direction = 0;
    int16_t initialDirection = 0;
};

MapWeaponAttack& GetMapWeaponAttack();
// Whether the prepared attack is a map-weapon attack; when it is, its sequence is set to its first step.
bool ArmMapWeaponAttack();
// One step of the map-weapon sequence; 0 once it has ended.
int32_t MapWeaponSequence();
// Whether the weapon shows a map animation of its own.
bool HasMapWeaponAnimation(const WeaponRecord* weapon);
