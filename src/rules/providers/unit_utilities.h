// Unit utilities that the sortie preparation, the unit rules and the event scripts' unit commands share: a unit made
// ready to be placed, group-record sharers reattached, and the flag bits other layers read.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

// Refreshes the unit's pilot and robot, attaches its linked units and sets bit 20 of its group record's flag word
// to (mode = 1). False for no unit.
bool PrepareUnitForPlacement(vela::mt::Coordinator* unit, int32_t mode);
// Every unit of the main list that shares the unit's group record attaches it again; false without a group record.
bool ReattachGroupSharers(vela::mt::Coordinator* unit);
// -1 for no unit, no group record, or a removed unit (bit 0 or 25 of the record's state word); otherwise bit 20 of
// its flag word.
int32_t GetUnitStatusBit20(const vela::mt::Coordinator* unit);
// -1 for no squad; otherwise bit 29 of the squad's map-state flags.
int32_t GetTagFlagBit29(const rask::mt::TagDun* tag);
// The squad leaves every list, and bits 2 and 29 of its map-state flags are cleared.
void UnregisterTagAndClearFlags(rask::mt::TagDun* tag);
