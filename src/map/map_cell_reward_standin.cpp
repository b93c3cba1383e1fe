// Stand-in: no map grid yet, so no cell holds a reward.
#include "map/map_cell_reward.h"

uint16_t GetMapCellRewardValue(int32_t, int32_t) { return 0; }
