/*
 * Looks up what a result list needs from fixed tables: its definition by layout key, its sort key
 * and argument by sort row, and its help text by mode and kind. It also moves the searched item on
 * to the next one that finds units. Nothing is stored here; the results go into the caller's list.
 */
#include "unitdev/search/search_results.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kSearchSkillGroupOwnKeys1 = 1;
constexpr int32_t kSearchSkillGroupOwnKeys4 = 4;

constexpr const char* kSearchMapHelpKeys[kSearchCategoryCount] = {"KHKW_SEARCH_RSLT_SP", "KHKW_SEARCH_RSLT_ETC",
                                                                   "KHKW_SEARCH_RSLT_ETC"};
constexpr const char* kSearchIntermissionHelpKeys[kSearchCategoryCount] = {
    "KHKW_SEARCH_RSLT_SP_IM", "KHKW_SEARCH_RSLT_SKILL_IM", "KHKW_SEARCH_RSLT_ETC_IM"};

}  // namespace

const SearchListDefinition* FindSearchListDefinition(const char* layoutKey) {
    if (layoutKey == nullptr) return nullptr;
    for (const SearchListDefinition& definition : kSearchListDefinitions) {
        if (std::strcmp(definition.layoutKey, layoutKey) == 0) return &definition;
    }
    return nullptr;
}

const std::array<int32_t, kSearchSortRowsMax>& GetSearchSortKeys(const SearchListDefinition& definition, int32_t kind,
                                                                 int32_t searchedId) {
    // The kind is tested along with the id because ids 1 and 4 can also occur as spirits or
    // abilities, which keep the definition's keys. The result is a reference, so the definition
    // must outlive its use.
    if (kind == kSearchSkills && searchedId == kSearchSkillGroupOwnKeys1) return kSearchSkillGroup1SortKeys;
    if (kind == kSearchSkills && searchedId == kSearchSkillGroupOwnKeys4) return kSearchSkillGroup4SortKeys;
    return definition.sortKeys;
}

SearchSortKey GetSearchSortKey(const SearchListDefinition& definition, int32_t kind, int32_t sortRow,
                               int32_t searchedId) {
    // For spirit 5, row 2 gives key 52 with argument 5, row 0 gives key 62 with -1, and row 9 is
    // clamped to 5, giving key 59 with argument 5.
    const size_t row = static_cast<size_t>(std::clamp(sortRow, 0, definition.sortRowCount - 1));
    const bool takesId = definition.argumentRows[row] != 0;
    return {GetSearchSortKeys(definition, kind, searchedId)[row], takesId ? searchedId : -1};
}

const char* GetSearchResultHelpKey(int32_t resultMode, int32_t kind) {
    const int32_t k = std::clamp(kind, 0, kSearchCategoryCount - 1);
    return resultMode == 0 ? kSearchMapHelpKeys[k] : kSearchIntermissionHelpKeys[k];
}

int32_t StepSearchedItem(int32_t category, const SearchItemFlags& flags, int32_t itemCount, int32_t from,
                         int32_t step, const CoordinatorListMng& units, CoordinatorListMng& results) {
    const std::span<const int32_t> ids = GetSearchItemIds(category);
    const int32_t count = std::min({itemCount, static_cast<int32_t>(ids.size()), kSearchItemCapacity});
    if (count <= 0) return -1;
    // Stopping before count keeps the starting item out of the walk when the step is 1 or -1.
    for (int32_t k = 1; k < count; ++k) {
        // Adding count before the second remainder handles negative positions: from 0 with step -1
        // and 5 items, -1 becomes 4.
        const int32_t item = ((from + step * k) % count + count) % count;
        if ((flags[static_cast<size_t>(item)] & kSearchItemStateMask) == kSearchItemUnavailable) continue;
        if (SearchUnits(results, units, category, ids[static_cast<size_t>(item)])) return item;
    }
    // The failed searches above have already used the results list, so the starting item is
    // searched again to bring its units back; the return value is still -1.
    if (from >= 0 && from < count) SearchUnits(results, units, category, ids[static_cast<size_t>(from)]);
    return -1;
}
