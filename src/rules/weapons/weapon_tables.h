// The constant weapon tables: power added per weapon upgrade level, the combination weapons (which robots fire
// them together, from which slots) and the weapons reserved for one pilot.
#pragma once
#include <cstdint>

inline constexpr int32_t kWeaponUpgradeClasses = 5;
inline constexpr int32_t kWeaponUpgradeLevels = 15;

// Row = upgrade class of the weapon, column = the robot's weapon upgrade level - 1.
inline constexpr int32_t WeaponPowerTable[kWeaponUpgradeClasses][kWeaponUpgradeLevels] = {
    {200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2300, 2600, 2900, 3200, 3500},
    {200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2300, 2600, 2900, 3200, 3500},
    {200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2300, 2600, 2900, 3200, 3500},
    {200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2300, 2600, 2900, 3200, 3500},
    {200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2300, 2600, 2900, 3200, 3500},
};

// One robot's part in a combination weapon (16 bytes). A robot id of -1 ends the row.
struct ComboWeaponEntry {
    int32_t robotId;
    int16_t slotNumber;      // the member's weapon slot
    int16_t mayInitiate;     // the member may start the attack and its power counts in the average
    int32_t requiredPilot;   // -1 any pilot
    int32_t anywhere;        // 1: the members need not stand together
};
static_assert(sizeof(ComboWeaponEntry) == 16);

inline constexpr int32_t kComboEntriesPerRow = 4;
inline constexpr int32_t kComboMembersMax = 3;  // only the first three entries of a row are members
inline constexpr int32_t kComboWeaponRows = 16;

struct ComboWeaponRow {
    ComboWeaponEntry entries[kComboEntriesPerRow];
};
static_assert(sizeof(ComboWeaponRow) == 64);

namespace combo_rows {
inline constexpr ComboWeaponEntry E{-1, 0, 0, -1, 0};  // end of row
constexpr ComboWeaponEntry M(uint32_t robot, int16_t slot, int16_t mayInitiate = 1, uint32_t pilot = 0xFFFFFFFFu,
                             int32_t anywhere = 0) {
    return {static_cast<int32_t>(robot), slot, mayInitiate, static_cast<int32_t>(pilot), anywhere};
}
constexpr ComboWeaponEntry A(uint32_t robot, int16_t slot, int16_t mayInitiate = 1) {  // anywhere
    return M(robot, slot, mayInitiate, 0xFFFFFFFFu, 1);
}
inline constexpr ComboWeaponRow kRows[kComboWeaponRows] = {
    {{M(0x13100000, 3), M(0x13300001, 4), E, E}},
    {{M(0x13100100, 3), M(0x13300001, 8), E, E}},
    {{M(0x13100100, 8), M(0x13300101, 4), E, E}},
    {{M(0x13100100, 7), M(0x13300101, 7), E, E}},
    {{M(0x04F00009, 8), M(0x22400009, 5), E, E}},
    {{M(0x04F00109, 8), M(0x22400109, 5), E, E}},
    {{M(0x05A00B0B, 7), M(0x13D0050B, 5, 1, 0xC9F0010B), E, E}},
    {{M(0x0820060E, 8), M(0x0830010E, 5), E, E}},
    {{M(0x19900011, 5), M(0x0CB00011, 4), M(0x0CC00011, 4), E}},
    {{M(0x19900111, 5), M(0x0CB00011, 5), M(0x0CC00011, 5), E}},
    {{M(0x19900111, 7), M(0x0CB00111, 4), M(0x0CC00111, 4), E}},
    {{M(0x04E00009, 3), M(0x32E00009, 4), E, E}},
    {{M(0x04E00109, 3), M(0x32E00009, 6), E, E}},
    {{M(0x04E00109, 8), M(0x32E00009, 5), E, E}},
    {{A(0x04F00009, 9), A(0x25A00009, 3, 0), E, E}},
    {{A(0x22400009, 6), A(0x25A00009, 4, 0), E, E}},
};
}  // namespace combo_rows

inline constexpr const ComboWeaponRow (&ComboWeaponTable)[kComboWeaponRows] = combo_rows::kRows;

// A weapon slot of one robot that only one pilot may fire (12 bytes); a robot id of -1 ends the table.
struct WeaponPilotRow {
    int32_t robotId;
    int32_t slotNumber;
    int32_t requiredPilot;
};
static_assert(sizeof(WeaponPilotRow) == 12);

inline constexpr WeaponPilotRow WeaponPilotTable[] = {
    {0x03000802, 9, static_cast<int32_t>(0x84500102u)},
    {0x23F00603, 8, static_cast<int32_t>(0xB9F00103u)},
    {0x23F00903, 8, static_cast<int32_t>(0xB9F00103u)},
    {0x03500304, 6, static_cast<int32_t>(0x85400104u)},
    {-1, 0, -1},
};
