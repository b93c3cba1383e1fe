// Stand-in: weapon names are not drawn.
#include "battle/weapon_name.h"

void DrawWeaponName(const WeaponRecord*, SkinRecord, DrawParam*, int, int, int, int) {}
