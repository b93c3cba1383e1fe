// Stand-in: the weapon list panel lists nothing; opening it is ignored and the longest range is 0.
#include "unitdev/scenes/weapon_list_panel.h"

void WeaponListPanel::Open(vela::mt::Coordinator*, int32_t, int32_t, const void*, int32_t, int16_t) {}
int32_t WeaponListPanel::GetMaxRange(vela::mt::Coordinator*, bool) { return 0; }
