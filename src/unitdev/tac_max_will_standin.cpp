// Stand-in: no tactical option is acquired, so no squad gets the bonus.
#include "unitdev/tac_max_will.h"

int32_t GetTacMaxWillBonus(rask::mt::TagDun*) { return 0; }
