// One search grid's frame: the state the grid window keeps (category, the current item of each category, the item
// flags, the cancel delay, the candidate and result lists) and its input step, in the order the grid tests its keys:
// Cancel (after the delay), Ok (search), Up/Down, Left/Right, the page keys, Next/Previous (category), Help, then the
// pointer over the item boxes and the category tabs.
#pragma once
#include <array>
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "unitdev/search/search_items.h"

inline constexpr int32_t kSearchCancelDelay = 15;

// Answers of StepSearchGrid.
enum : int32_t {
    kSearchGridContinue = 0,
    kSearchGridClosedOnMap = 1,
    kSearchGridClosedInIntermission = 2,
    kSearchGridShowResults = 3,  // the result list holds the units of the current item
    kSearchGridAskClearMarks = 4,  // map mode, Cancel with spirit marks set: the clear-marks question first
};

// Intermission mode: per category a byte per item id; a set byte draws the item in the highlight colour.
using SearchHighlightTable = std::array<std::array<uint8_t, kSearchItemCapacity>, kSearchCategoryCount>;

struct SearchGridSession {
    int32_t mode = 0;  // 1 map, 0 intermission
    int32_t category = 0;
    std::array<int32_t, kSearchCategoryCount> currentItem{-1, -1, -1};
    std::array<SearchItemFlags, kSearchCategoryCount> flags{};
    int32_t itemCount = 0;
    int32_t cancelDelay = kSearchCancelDelay;
    const CoordinatorListMng* units = nullptr;         // spirits and skills are searched in these
    const CoordinatorListMng* abilityUnits = nullptr;  // abilities in these
    CoordinatorListMng* results = nullptr;
    const SearchHighlightTable* highlight = nullptr;
};

// Resets the session over the lists, refills the item lists with their replacement pairs and builds the category.
void StartSearchGrid(SearchGridSession& session, int32_t category);
// The category's row becomes current and its grid is built: flags on the first build (current item 0), later builds
// keep the flags and the current item.
void SwitchSearchCategory(SearchGridSession& session, int32_t category);
// Map mode: each spirit item's availability code from the map window list cache (bits 10..13, bit 14 for code 5,
// unavailable for code 6; every code 6 without a cache).
void RefreshSearchSpiritStates(SearchGridSession& session);
// A spirit may have been used: the spirit category becomes current and its items are built again by the first-build
// rules, its current item kept.
void RebuildSearchSpiritItems(SearchGridSession& session);
// One frame of input; one of the answers above.
int32_t StepSearchGrid(SearchGridSession& session);
// Whether the highlight table marks the item of the current category (false without a table or for an id outside
// it).
bool IsSearchItemHighlighted(const SearchGridSession& session, int32_t item);
// The current item's id; -1 when none.
int32_t CurrentSearchItemId(const SearchGridSession& session);
