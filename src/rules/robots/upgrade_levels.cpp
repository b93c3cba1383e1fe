/*
 * Reads and writes the levels of a unit's robot by kind. A write goes to the unit's own robot
 * record first and is then copied from there into the records of the units linked to it.
 */
#include "rules/robots/upgrade_levels.h"

#include <array>

#include "rules/robots/unit_links.h"
#include "rules/robots/upgrade_accessors.h"

int32_t GetUnitUpgradeLevel(const vela::mt::Coordinator* unit, int32_t kind) {
    return unit != nullptr ? GetUpgradeLevelOfKind(unit->robot, kind) : 0;
}

void SetUnitUpgradeLevels(vela::mt::Coordinator* unit, std::span<const uint8_t, kUpgradeLevelKinds> levels) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return;
    for (int32_t kind = 0; kind < kUpgradeLevelKinds; ++kind) SetUpgradeLevelOfKind(*data, kind, levels[kind]);
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> linked{};
    const int32_t count = vela::mt::CollectLinkedUnits(unit, linked, kLinkMaskAllKinds, 0);
    for (int32_t i = 0; i < count; ++i) {
        RobotData* other = vela::mt::RobotRecordOf(linked[static_cast<size_t>(i)].unit);
        // A linked unit can lead to the very record just written, which needs no second write.
        if (other == nullptr || other == data) continue;
        for (int32_t kind = 0; kind < kUpgradeLevelKinds; ++kind) {
            // The copy reads back what was stored instead of using levels again, so all records
            // agree after the nibble cut: 18 passed for kind 0 is kept as 2 and copied as 2.
            SetUpgradeLevelOfKind(*other, kind, GetUpgradeLevelOfKind(unit->robot, kind));
        }
    }
}
