/*
 * Reads the unit's cached crew spirit flags without recomputing them.
 */
#include "map/unit_spirit_word.h"

#include "data/coordinator.h"

uint32_t GetUnitPilotSpiritWord(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->group != nullptr ? unit->group->cachedCrewSpiritFlags : 0;
}
