// The unit search's categories and item lists: spirit commands, pilot skill groups and robot abilities laid out in a
// grid column by column. The skill and ability lists are working copies, refilled from the constants at UI-layer
// start-up (CopySearchKeyLists, ui/providers/unit_search.h) and on every grid build, where a replacement pair puts
// an id some candidate unit has in the place of the id it stands for.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "data/lists/unit_list_mng.h"

inline constexpr int32_t kSearchCategoryCount = 3;
inline constexpr int32_t kSearchItemCapacity = 64;

enum : int32_t { kSearchSpirits = 0, kSearchSkills = 1, kSearchAbilities = 2 };

struct SearchCategoryRow {
    int32_t kind;  // -1 ends the table
    const char* gridLayout;
    const char* resultLayout;
    int32_t itemsPerColumn;
    int32_t columns;
    const char* stateText;  // shown in place of the name of an item no candidate has
    uint8_t itemIcons;
    uint8_t spiritTexts;
    uint8_t detailIcon;
};

inline constexpr SearchCategoryRow kSearchCategoryRows[] = {
    {0, "KZFK_Kensaku_Kou_Seisin", "KZFK_Kensaku_Sho_Seisin", 7, 5, "BTKW_4Q", 0, 1, 0},
    {1, "KZFK_Kensaku_Kou_Skill", "KZFK_Kensaku_Sho_Skill", 11, 4, "BTKW_4BAR", 0, 0, 0},
    {2, "KZFK_Kensaku_Kou_Nouryku", "KZFK_Kensaku_Sho_Nouryku", 12, 3, "BTKW_4BAR", 1, 0, 1},
    {-1, nullptr, nullptr, 0, 0, nullptr, 0, 0, 0},
};

// The grid order of each category.
inline constexpr std::array<int32_t, 35> kSearchSpiritIds = {8,  6,  7,  9,  3,  4,  5,  34, 10, 1,  2,  21,
                                                             22, 11, 27, 29, 20, 25, 26, 17, 18, 28, 30, 14,
                                                             15, 16, 19, 32, 23, 24, 31, 12, 13, 33, 35};
inline constexpr std::array<int32_t, 44> kSearchSkillIds = {1,  2,  3,  4,  9,  27, 5,  6,  7,  8,  15,
                                                            23, 24, 12, 13, 14, 16, 17, 25, 20, 18, 19,
                                                            10, 11, 21, 26, 22, 28, 32, 29, 43, 30, 31,
                                                            37, 38, 39, 33, 34, 35, 36, 40, 41, 42, 44};
inline constexpr std::array<int32_t, 36> kSearchAbilityIds = {31, 0,  1,  4,  5,  6,  8,  9,  10, 11, 3,  12,
                                                              41, 42, 34, 40, 39, 38, 43, 13, 30, 36, 18, 25,
                                                              15, 16, 35, 17, 22, 23, 24, 37, 29, 26, 32, 33};

// (shown id, replacement id): the first pair, in table order, whose replacement a candidate unit has wins.
struct SearchReplacementPair {
    int32_t shown;
    int32_t replacement;
};
inline constexpr SearchReplacementPair kSearchAbilityPairs[] = {{18, 19}, {18, 20}, {18, 21}};

// The row of a category kind; null for a kind the table lacks.
const SearchCategoryRow* FindSearchCategoryRow(int32_t kind);
// The item ids of a category as the grid shows them (the working copy for skills and abilities); empty for a
// category outside 0..2.
std::span<const int32_t> GetSearchItemIds(int32_t category);
// Refills the skill and ability working copies and applies the replacement pairs: the skill pairs over the pilots
// of `skillUnits`, the ability pairs over the robots of `abilityUnits` (null lists apply none).
void RefillSearchItemIds(const CoordinatorListMng* skillUnits, const CoordinatorListMng* abilityUnits);
// A text, or the empty text for null (the panes draw no null text).
inline const char* SearchTextOrBlank(const char* text) { return text != nullptr ? text : ""; }
// The name of an item: the spirit's, the skill group's or the ability's; null for an id the tables do not know.
const char* GetSearchItemName(int32_t category, int32_t id);
// The position of an id in the category's list; -1 when absent or for a category of 3 or more.
int32_t FindSearchItemIndex(int32_t category, int32_t id);

// Item flags, 16 bits per item: 0..3 icon frame, 4..5 state (1: no candidate has it, the item cannot be chosen),
// 6..7 a spirit's target type, 8..9 its timing kind, 10..13 its availability code (6: no unit can use it), 14 code 5.
inline constexpr uint16_t kSearchItemUnavailable = 0x10;
inline constexpr uint16_t kSearchItemStateMask = 0x30;
inline constexpr int32_t kSearchCodeUnavailable = 6;
using SearchItemFlags = std::array<uint16_t, kSearchItemCapacity>;
// The first build of a category's flags in the intermission: an item no unit of the list has (the ability list for
// abilities) is unavailable; spirits take availability code 0 or 6 and their target and timing bits.
void BuildSearchItemFlags(int32_t category, const CoordinatorListMng& units, const CoordinatorListMng& abilityUnits,
                          SearchItemFlags& flags);

// Whether the unit has the item: a spirit in an enabled slot of its pilot, a skill of the group (below 50) on its
// pilot, the ability on its robot.
bool SearchUnitHasItem(vela::mt::Coordinator* unit, int32_t category, int32_t id);
// Clears `out` and appends, in list order, the units of `units` that have the item; whether any was found.
bool SearchUnits(CoordinatorListMng& out, const CoordinatorListMng& units, int32_t category, int32_t id);
