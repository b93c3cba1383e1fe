// The unit search's result lists: the three list definitions (found by result layout key) with their sort keys per
// sort row and the rows whose sort key takes the searched id as its argument, the key help text by mode and kind,
// and the step of the searched item to the next one with results (Prev_Special / Next_Special).
#pragma once
#include <array>
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "unitdev/search/search_items.h"

inline constexpr int32_t kSearchSortRowsMax = 6;
inline constexpr int32_t kSearchResultRowsPerPage = 10;

struct SearchListDefinition {
    const char* layoutKey;
    std::array<int32_t, kSearchSortRowsMax> sortKeys;
    int32_t sortRowCount;
    std::array<int32_t, kSearchSortRowsMax> argumentRows;  // 1: the row hands the searched id to its key
    int32_t listId;
    int32_t secondaryKey;
};

inline constexpr SearchListDefinition kSearchListDefinitions[] = {
    {"KZFK_Kensaku_Sho_Seisin", {62, 60, 52, 29, 53, 59}, 6, {0, 0, 1, 0, 0, 1}, 16, 60},
    {"KZFK_Kensaku_Sho_Skill", {62, 60, 26, 54, 59, 0}, 5, {0, 0, 0, 1, 0, 0}, 17, 60},
    {"KZFK_Kensaku_Sho_Nouryku", {63, 59, 60, 26, 0, 0}, 4, {0, 0, 0, 0, 0, 0}, 18, 59},
};
// Skill groups 1 and 4 sort by their own keys.
inline constexpr std::array<int32_t, kSearchSortRowsMax> kSearchSkillGroup1SortKeys = {62, 60, 26, 38, 59, 0};
inline constexpr std::array<int32_t, kSearchSortRowsMax> kSearchSkillGroup4SortKeys = {62, 60, 26, 39, 59, 0};

// Null for a layout key the table lacks.
const SearchListDefinition* FindSearchListDefinition(const char* layoutKey);

struct SearchSortKey {
    int32_t key;       // 80 or more leaves the order as it is
    int32_t argument;  // the searched id, or -1 when the row takes none
};
// The sort keys by sort row for the searched id of the kind: skill groups 1 and 4 have their own.
const std::array<int32_t, kSearchSortRowsMax>& GetSearchSortKeys(const SearchListDefinition& definition, int32_t kind,
                                                                 int32_t searchedId);
// The sort key of a sort row (clamped to the definition's rows) for the searched id of the kind (0 spirit, 1 skill
// group, 2 ability).
SearchSortKey GetSearchSortKey(const SearchListDefinition& definition, int32_t kind, int32_t sortRow,
                               int32_t searchedId);

// The key help text of the result window: map mode (resultMode 0) or intermission mode (1), by kind.
const char* GetSearchResultHelpKey(int32_t resultMode, int32_t kind);

// From item `from`, steps by `step` (+1 or -1) through the category's items, wrapping, skipping unavailable items,
// until one whose search fills `results`: its index, or -1 when the whole category was passed (the results of the
// item `from` are then searched again).
int32_t StepSearchedItem(int32_t category, const SearchItemFlags& flags, int32_t itemCount, int32_t from,
                         int32_t step, const CoordinatorListMng& units, CoordinatorListMng& results);
