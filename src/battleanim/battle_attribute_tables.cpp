// The demo set's descriptor tables (a few rows each; the full game carries larger ones in the same formats).
#include "battleanim/battle_attribute_tables.h"

#include <array>

namespace {

constexpr std::array<AttributeSet, 4> kRobotAttributes = {{
    {0, 0, {0, 0}, {0x1u, 0, 0}},
    {0, 1, {0, 0}, {0x2u, 0, 0}},
    {1, 0, {1, 0}, {0x4u, 0x1u, 0}},
    {2, 0, {0, 1}, {0x8u, 0, 0x1u}},
}};

constexpr std::array<AttributeSet, 6> kWeaponAttributes = {{
    {0, 0, {0, 0}, {0x1u, 0, 0}},
    {0, 1, {0, 0}, {0x2u, 0, 0}},
    {1, 0, {0, 0}, {0x4u, 0, 0}},
    {1, 1, {0, 0}, {0x8u, 0, 0}},
    {2, 0, {0, 0}, {0x10u, 0, 0}},
    {2, 1, {0, 0}, {0x20u, 0, 0}},
}};

// Byte 14 of a background set is the layers' background flag (the third bit set's byte 2).
constexpr std::array<AttributeSet, 4> kBackgroundAttributes = {{
    {0, 0, {0, 0}, {0, 0, 0}},
    {1, 0, {0, 0}, {0, 0, 0x00010000u}},
    {2, 0, {0, 0}, {0, 0, 0}},
    {3, 0, {0, 0}, {0, 0, 0x00010000u}},
}};

constexpr std::array<BarrierRow, 3> kBarrierRows = {{
    {0, 0, 40},
    {4, 1, 41},
    {8, 0, 42},
}};

constexpr int16_t kNone = -1;
constexpr std::array<WeaponCombinationRow, 3> kWeaponCombinations = {{
    // Weapon 10 with weapon 11: adds 12 to the weapon list and 13 to the second list.
    {10,
     {11, kNone, kNone, kNone, kNone, kNone, kNone},
     {12, kNone, kNone, kNone, kNone, kNone, kNone},
     {13, kNone, kNone, kNone, kNone, kNone, kNone}},
    // Weapon 10 with weapons 11 and 14 (any order): adds 15 and 16, and 17.
    {10,
     {11, 14, kNone, kNone, kNone, kNone, kNone},
     {15, 16, kNone, kNone, kNone, kNone, kNone},
     {17, kNone, kNone, kNone, kNone, kNone, kNone}},
    // Weapon 20 alone: adds seven second-list numbers.
    {20,
     {kNone, kNone, kNone, kNone, kNone, kNone, kNone},
     {kNone, kNone, kNone, kNone, kNone, kNone, kNone},
     {21, 22, 23, 24, 25, 26, 27}},
}};

template <size_t Count>
AttributeSet SetAt(const std::array<AttributeSet, Count>& table, int number) {
    return number >= 0 && number < static_cast<int>(Count) ? table[static_cast<size_t>(number)] : AttributeSet{};
}

}  // namespace

AttributeSet RobotAttributes(int number) { return SetAt(kRobotAttributes, number); }
AttributeSet WeaponAttributes(int number) { return SetAt(kWeaponAttributes, number); }
AttributeSet BackgroundAttributes(int number) { return SetAt(kBackgroundAttributes, number); }

const BarrierRow* FindBarrierRow(int barrierId) {
    if (barrierId < 0 || barrierId >= static_cast<int>(kBarrierRows.size())) return nullptr;
    return &kBarrierRows[static_cast<size_t>(barrierId)];
}

std::span<const WeaponCombinationRow> WeaponCombinationTable() { return kWeaponCombinations; }
