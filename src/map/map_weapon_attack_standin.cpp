// Stand-in: the map-weapon sequence is not built. The record is kept; an armed sequence ends at once and no weapon has
// a map animation.
#include "map/map_weapon_attack.h"

MapWeaponAttack& GetMapWeaponAttack() {
    static MapWeaponAttack attack;
    return attack;
}

bool ArmMapWeaponAttack() { return GetMapWeaponAttack().kind != 0; }
int32_t MapWeaponSequence() { return 0; }
bool HasMapWeaponAnimation(const WeaponRecord*) { return false; }
