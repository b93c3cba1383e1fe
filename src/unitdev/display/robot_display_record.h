// What the status pages show of a unit's robot, copied out of the data model once when the shown unit changes, so
// that the pane drawers read only this record while they draw. The part-slot items are slot records of the data
// model's slot views; the robot features are the robot's ability list with its usability marks.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/records/unit_objects.h"
#include "data/windows/slot_views.h"
#include "rules/robots/robot_ability_bits.h"

namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kRobotUpgradeKinds = 6;

struct RobotDisplayRecord {
    RobotObject* robot = nullptr;
    std::string name;        // the definition's name, or "BTKW_DISPNAME_NOROBOT"
    std::string secondName;  // the definition's second name, or "BTKW_DISPNAME_NOROBOT"
    int32_t maxHp = 0;
    int32_t hp = 0;
    int32_t maxEn = 0;
    int32_t en = 0;
    int16_t combatStats[6] = {};  // armour, mobility, sight, then each one's sign against the stored value
    int32_t upgradePercent = 0;
    int32_t movement = 0;
    int32_t baseValue = 0;        // 0 for a fixed robot
    int32_t definitionByte108 = 0;  // 0 for a fixed robot
    std::array<SlotTextRecord, kPartSlotViewCount> parts;
    RobotAbilityList features{};  // entry flag bit 3: usable by the unit now
    std::array<uint8_t, kRobotUpgradeKinds> upgradeLevels{};  // HP, EN, armour, mobility, sight, weapons
    std::array<uint8_t, 4> terrainRanks{};

    RobotDisplayRecord() = default;
    // Texts emptied (their storage kept), values 0, no robot, items, features and upgrade levels cleared.
    void Clear();
    // Clears, then fills the record from the unit's robot; nothing more without a unit or robot. Asking for the
    // robot's picture starts loading it.
    void Build(vela::mt::Coordinator* unit);
};
