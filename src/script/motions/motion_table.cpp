/*
 * Holds the constant data of the motions and hands it out by number. The group and menu lists
 * contain motion numbers, which lead through GetMotionRecord to the record and from there to its
 * key list. Out-of-range numbers give null or an empty list, so callers can loop over a list
 * without testing its number. Nothing here changes at run time; the state of the motions is kept
 * elsewhere.
 */
#include "script/motions/motion_table.h"

#include <array>

#include "script/unit_parameters.h"

namespace {

// Each key list must end in -1, since MotionKindKeys finds its length by that mark. No number
// appears in two lists, so a robot belongs to one keyed motion at most.
constexpr int16_t kKeys0[] = {1, 2, 31, 33, -1};
constexpr int16_t kKeys1[] = {45, 43, 46, 44, 47, -1};
constexpr int16_t kKeys2[] = {3, 30, -1};
constexpr int16_t kKeys3[] = {5, -1};
constexpr int16_t kKeys4[] = {4, -1};
constexpr int16_t kKeys5[] = {22, 42, 29, 39, 40, -1};
constexpr int16_t kKeys6[] = {27, -1};
constexpr int16_t kKeys7[] = {7, -1};
constexpr int16_t kKeys14[] = {48, -1};
constexpr int16_t kKeys15[] = {49, -1};

constexpr int32_t kSpecialValueParameter = 20;
// The value itself is enough: 90 passes, 89 does not.
constexpr int32_t kMotion15SpecialValue = 90;

bool SpecialValueReached(vela::mt::Coordinator* unit) {
    return GetUnitParameter(unit, kSpecialValueParameter) >= kMotion15SpecialValue;
}

// name, state index, group, kind, reserved, kind keys, form base, reserved, features 1 and 2, skill, skill level,
// robot kind, pilots 1 and 2, Will, condition, cut-in, level, flag on, flag off, restore.
constexpr std::array<MotionRecord, kMotionCount> kMotions = {{
    {"motion 0", 0, 0, 1, 0, kKeys0, 0, 0, 37, -1, 91, 5, -1, -1, -1, 130, nullptr, 90, -1, -1, -1, 0},
    {"motion 1", 1, 1, 1, 0, kKeys1, 0, 0, 37, -1, 91, 5, -1, -1, -1, 130, nullptr, 91, -1, -1, -1, 0},
    {"motion 2", 2, 2, 1, 0, kKeys2, 0, 0, 38, -1, 91, 5, -1, -1, -1, 130, nullptr, 92, -1, -1, -1, 0},
    {"motion 3", 3, 3, 2, 0, kKeys3, 0, 0, 41, -1, 0, 0, -1, -1, -1, 0, nullptr, -1, 2, -1, -1, 0},
    {"motion 4", 4, 4, 2, 0, kKeys4, 0, 0, 39, -1, 0, 0, -1, -1, -1, 130, nullptr, 93, 5, -1, -1, 0},
    {"motion 5", 5, 4, 2, 0, kKeys5, 0, 0, 40, -1, 0, 0, -1, -1, -1, 130, nullptr, 94, -1, -1, -1, 0},
    {"motion 6", 6, 5, 2, 0, kKeys6, 0, 0, 40, -1, 91, 5, -1, -1, -1, 130, nullptr, 95, -1, -1, -1, 0},
    {"motion 7", 7, 6, 1, 0, kKeys7, 0, 0, 42, 43, 0, 0, -1, -1, -1, 130, nullptr, 96, -1, -1, -1, 0},
    {"motion 8", 8, 7, 0, 0, nullptr, -1, 0, 44, 45, 0, 0, -1, -1, -1, 100, nullptr, -1, -1, -1, -1, 0},
    {"motion 9", 9, 8, 0, 0, nullptr, -1, 0, -1, -1, 16, 1, -1, 78, -1, 130, nullptr, 99, -1, 14, -1, 0},
    {"motion 10", 10, 9, 0, 0, nullptr, -1, 0, -1, -1, 16, 1, -1, 80, -1, 130, nullptr, 98, -1, 15, -1, 0},
    {"motion 11", 11, 10, 0, 0, nullptr, -1, 0, -1, -1, 16, 1, -1, 82, -1, 130, nullptr, 100, -1, 16, -1, 0},
    {"motion 12", 12, 11, 0, 0, nullptr, -1, 0, -1, -1, 16, 1, -1, 81, -1, 130, nullptr, 101, -1, 17, -1, 0},
    {"motion 13", 13, 12, 0, 0, nullptr, -1, 0, -1, -1, 17, 1, -1, -1, -1, 140, nullptr, 102, -1, -1, -1, 0},
    {"motion 14", 14, 13, 2, 0, kKeys14, 0, 0, 50, -1, 0, 0, -1, -1, -1, 150, nullptr, 105, -1, -1, -1, 0},
    {"motion 15", 15, 14, 2, 0, kKeys15, 0, 0, 51, -1, 0, 0, -1, -1, -1, 170, SpecialValueReached, 104, -1, -1, -1,
     0},
}};

// Script group numbers, which are not the group field of the records. They agree up to motion 7;
// script group 6 also lists motion 8, whose record says 7, and script group 7 lists motion 9,
// whose record says 8. SetGroupEnabled goes by the field, the script commands by these lists.
constexpr int32_t kGroup0[] = {0};
constexpr int32_t kGroup1[] = {1};
constexpr int32_t kGroup2[] = {2};
constexpr int32_t kGroup3[] = {3};
constexpr int32_t kGroup4[] = {4, 5};
constexpr int32_t kGroup5[] = {6};
constexpr int32_t kGroup6[] = {7, 8};
constexpr int32_t kGroup7[] = {9};
constexpr int32_t kGroup8[] = {10};
constexpr int32_t kGroup9[] = {11};
constexpr int32_t kGroup10[] = {12};
constexpr int32_t kGroup11[] = {13};
constexpr int32_t kGroup12[] = {14};
constexpr int32_t kGroup13[] = {15};
// The position is the script group number, so the order must not change.
constexpr std::array<std::span<const int32_t>, kMotionGroupListCount> kGroupLists = {
    kGroup0, kGroup1, kGroup2, kGroup3, kGroup4, kGroup5, kGroup6,
    kGroup7, kGroup8, kGroup9, kGroup10, kGroup11, kGroup12, kGroup13};

// Every motion listed here has the menu kind, the one kind that TriggerMotionGroup accepts.
constexpr int32_t kMenu0[] = {4};
constexpr int32_t kMenu1[] = {5};
constexpr int32_t kMenu2[] = {6};
constexpr int32_t kMenu3[] = {3};
constexpr int32_t kMenu4[] = {14};
constexpr int32_t kMenu5[] = {15};
constexpr std::array<std::span<const int32_t>, kMotionMenuListCount> kMenuLists = {kMenu0, kMenu1, kMenu2,
                                                                                   kMenu3, kMenu4, kMenu5};

}  // namespace

// Loops from 0 to kMotionCount - 1 use the result without a null test; other numbers need one.
const MotionRecord* GetMotionRecord(int32_t motion) {
    if (motion < 0 || motion >= kMotionCount) return nullptr;
    return &kMotions[static_cast<size_t>(motion)];
}

std::span<const int32_t> GetMotionGroupList(int32_t group) {
    if (group < 0 || group >= kMotionGroupListCount) return {};
    return kGroupLists[static_cast<size_t>(group)];
}

std::span<const int32_t> GetMotionMenuList(int32_t entry) {
    if (entry < 0 || entry >= kMotionMenuListCount) return {};
    return kMenuLists[static_cast<size_t>(entry)];
}

// The span points into the constant array and excludes the mark: {3, 30, -1} gives two keys.
std::span<const int16_t> MotionKindKeys(const MotionRecord& record) {
    if (record.kindKeys == nullptr) return {};
    size_t count = 0;
    while (record.kindKeys[count] != -1) ++count;
    return {record.kindKeys, count};
}
