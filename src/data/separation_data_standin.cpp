// Stand-in: the master data holds no separation row.
#include "data/separation_data.h"

bool FindSeparationRobotData(int32_t, vela::mt::Coordinator*, int32_t (&)[11], int32_t&) { return false; }
