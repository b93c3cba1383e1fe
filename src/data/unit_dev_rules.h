// What unit development gives the unit rules: (through unlock_tracking.h) the triggers of the achievement and unlock
// tracking.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "data/unlock_tracking.h"
