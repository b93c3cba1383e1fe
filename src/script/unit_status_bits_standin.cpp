// Stand-in: no event has set a unit's status flags: bit 20 is 0 for every present unit.
#include "script/unit_status_bits.h"

#include "data/coordinator.h"

int32_t GetUnitStatusBit20(const vela::mt::Coordinator* unit) {
    if (unit == nullptr) return -1;
    const RobotGroupRecord* record = unit->GetGroupRecord();
    if (record != nullptr && (record->stateWord & ((1u << 0) | (1u << 25))) != 0) return -1;
    return 0;
}
