// An entry of the spirit holder search: a squad holding a pilot who could spend a spirit kind on a given unit.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

namespace rask::mt {
class TagDun;
}

struct SpiritHolderEntry {
    rask::mt::TagDun* tag;
    vela::mt::Coordinator* unit;
    RobotObject* robot;
    void* spare;    // always null
    int16_t state;  // -1 reset, 0 written
};

// Every pointer null and the state -1.
void ResetSpiritPilotTargetEntry(SpiritHolderEntry& entry);
