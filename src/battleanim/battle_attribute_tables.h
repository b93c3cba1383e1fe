// The battle animation's descriptor tables: attribute sets of robots, weapons and backgrounds by number, the barrier
// table and the weapon combination table.
#pragma once

#include <cstdint>
#include <span>

#include "battleanim/playback_input.h"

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

// The attribute set of robot, weapon or background `number`; an empty set outside the table.
AttributeSet RobotAttributes(int number);
AttributeSet WeaponAttributes(int number);
AttributeSet BackgroundAttributes(int number);
// The barrier row of a barrier id; null outside the table.
const BarrierRow* FindBarrierRow(int barrierId);
std::span<const WeaponCombinationRow> WeaponCombinationTable();
