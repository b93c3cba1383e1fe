// The open record of the unit search's result list (task kind 28), which unit development builds: the result layout,
// its value and the unit list shown. The spirit window's others list opens the same list over the casters of a
// command; it hands over in the record what the list is told after opening when the search grid opens it: the
// kind, the searched spirit code, the key help, the unit that receives the command and the list mode.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"

inline constexpr int kSearchResultListTask = 28;
// The list mode of the casters behind the others list: Ok opens the chosen caster's spirit window for the
// receiving unit.
inline constexpr int32_t kSearchOthersListMode = 2;

struct SearchResultListParams {
    const char* layoutKey = nullptr;
    int32_t layoutValue = 0;
    CoordinatorListMng* units = nullptr;
    // Set by the others list only; the search grid sets the list up after opening it.
    int32_t kind = -1;  // -1: not set here
    int32_t searchedCode = -1;
    const char* keyHelpKey = nullptr;
    vela::mt::Coordinator* targetUnit = nullptr;
    int32_t listMode = 0;
};
