// Stand-in: the stored values of the unit records; the crew is the unit's own pilot (no crew walk yet).
#include "rules/unit_rule_values.h"

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"

#include <algorithm>

namespace {

bool StoredMoveCap(const RobotObject* robot, int bit) {
    return robot != nullptr && robot->data != nullptr && ((robot->data->movementCaps >> bit) & 1) != 0;
}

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

void GetTerrainRanks(const Coordinator* unit, std::array<uint8_t, 4>& ranks) {
    ranks.fill(0);
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr) return;
    std::copy_n(unit->robot->data->terrainRanks, 4, ranks.begin());
}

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

void GetPilotTerrainRanks(const vela::mt::Coordinator*, const PilotObject* pilot, std::array<uint8_t, 4>& ranks) {
    ranks.fill(0);
    if (pilot == nullptr || pilot->data == nullptr) return;
    std::copy_n(pilot->data->terrainRanks, 4, ranks.begin());
}

bool IsRobotMoveFlag0(const vela::mt::Coordinator*, const RobotObject* robot) { return StoredMoveCap(robot, 0); }
bool IsRobotMoveFlag1(const vela::mt::Coordinator*, const RobotObject* robot) { return StoredMoveCap(robot, 1); }
bool IsRobotMoveFlag2(const vela::mt::Coordinator*, const RobotObject* robot) { return StoredMoveCap(robot, 2); }
bool IsRobotMoveFlag3(const vela::mt::Coordinator*, const RobotObject*) { return false; }

uint32_t GetCrewSpiritFlags(const vela::mt::Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->data == nullptr) return 0;
    return unit->pilot->data->activeSpiritFlags;
}
