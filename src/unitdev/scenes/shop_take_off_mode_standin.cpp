// Stand-in: the factory shop is not built, so it never sends the player to take a part off.
#include "unitdev/scenes/shop_take_off_mode.h"

bool IsShopTakeOffMode() { return false; }
