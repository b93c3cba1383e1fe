// The battle animation's descriptor tables: attribute sets of robots, weapons and backgrounds by number, the barrier
// table and the weapon combination table. The content set carries them in one file (battle_descriptor_file.h), loaded
// once at start-up; until then every table is empty.
#pragma once

#include <cstdint>
#include <span>

#include "battle/providers/playback_input.h"

struct BarrierRow {
    int16_t entryBase = 0;    // first entry of the barrier's animations
    uint8_t offsetFlag = 0;   // the entry is offset by the form
    int16_t sound = 0;
};

// One weapon combination: the key weapon, 7 required weapon numbers, 7 numbers for the weapon list and 7 for the
// second list (negative: none).
struct WeaponCombinationRow {
    int16_t key = -1;
    int16_t required[7];
    int16_t firstList[7];
    int16_t secondList[7];
};
static_assert(sizeof(WeaponCombinationRow) == 22 * sizeof(int16_t));

// Loads the content set's tables; a missing or malformed file ends the program with the load error message (what is
// wrong goes to the log first).
void LoadBattleDescriptorTables();
// Takes the tables of a descriptor file; false (the tables as they were, the fault logged) when it is malformed.
bool ApplyBattleDescriptorFile(std::span<const uint8_t> bytes);
// Empties every table.
void ClearBattleDescriptorTables();

// The attribute set of robot, weapon or background `number`; an empty set outside the table.
AttributeSet RobotAttributes(int number);
AttributeSet WeaponAttributes(int number);
AttributeSet BackgroundAttributes(int number);
// The barrier row of a barrier id; null outside the table.
const BarrierRow* FindBarrierRow(int barrierId);
std::span<const WeaponCombinationRow> WeaponCombinationTable();
