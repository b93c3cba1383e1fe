// Stand-in: the move-type index and cell move value of the slot-0 robot alone (squad queries are not built yet).
#include "rules/unit_rule_values.h"

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"

namespace {

int32_t SpecialMoveForm(int32_t index) {
    switch (index) {
        case 54: return 81;
        case 60: return 82;
        case 6: return 83;
        default: return index;
    }
}

}  // namespace

namespace vela::mt {

int32_t GetMoveTypeIndex(const Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return 0;
    const uint64_t flags = unit->robot->definition->flags;
    const auto index = static_cast<int32_t>(54 * (flags & 1) + 18 * ((flags >> 1) & 1) + 6 * ((flags >> 2) & 1) +
                                            2 * ((flags >> 3) & 1));
    return (flags & 0x10) != 0 ? SpecialMoveForm(index) : index;
}

}  // namespace vela::mt

namespace rask::mt {

uint16_t GetCellMoveValue(const TagDun* tag) {
    const vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr) return 0;
    // The unit's robot is the only member counted: each layer is all (2) or none (0).
    const int air = IsRobotMoveFlag0(unit, unit->robot) ? 2 : 0;
    const int ground = IsRobotMoveFlag1(unit, unit->robot) ? 2 : 0;
    const int water = IsRobotMoveFlag2(unit, unit->robot) ? 2 : 0;
    const int under = IsRobotMoveFlag3(unit, unit->robot) ? 2 : 0;
    int32_t code = 27 * air + 9 * ground + 3 * water + under;
    const bool special = unit->robot != nullptr && unit->robot->definition != nullptr &&
                         (unit->robot->definition->flags & 0x10) != 0;
    if (special) code = SpecialMoveForm(code);
    return static_cast<uint16_t>(code << 8 | air | ground << 2 | water << 4 | under << 6);
}

}  // namespace rask::mt
